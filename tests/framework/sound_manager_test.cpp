// The sound manager: the pool of thirty effect sources (a full pool drops the sound), clips cached
// by path, stopping by path and all, volumes from the player record (1 before it has loaded), and
// the record of plays that headless runs keep.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/IInterface/ISoundVolumes.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "tests/kit/World.h"

namespace {

namespace fs = std::filesystem;
using Framework::Manager::SoundManager;
using Framework::Utilities::AssetUtility;

// Plays small generated WAV files through the sound manager and reads the outcome from its
// sources, the audio system's play record, the log or a fake output, so no sound device is needed.
// Le and Wav build the file bytes; Le writes the low n bytes of a number, lowest first, so
// Le(8000, 4) gives 40 1F 00 00. The fixture writes the files and installs the asset store and the
// volumes before a test first asks for the manager. The last test reads the real asset folder
// instead.
std::string Le(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// `seconds` of 8-bit mono silence at 8 kHz.
std::string Wav(float seconds) {
  // One byte per sample, so this is both the sample count and the data size: 0.5 s gives 4000.
  const auto n = static_cast<uint32_t>(8000 * seconds);
  // The fields after the chunk size 16 are format 1 (PCM), one channel, 8000 samples per second,
  // 8000 bytes per second, one byte per sample frame and 8 bits per sample. Rate, byte rate and
  // frame size must agree if the format changes.
  std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(8000, 4) + Le(1, 2) + Le(8, 2);
  // Samples of 8-bit WAV are unsigned, so silence is the midpoint 0x80, not zero.
  std::string body = "WAVE" + fmt + "data" + Le(n, 4) + std::string(n, '\x80');
  // The RIFF size leaves out its own eight header bytes. With 4000 data bytes it is 4 + 24 + 8 +
  // 4000 = 4036.
  return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

// The player record's volumes, or none before it has loaded.
struct FakeVolumes : Framework::IInterface::ISoundVolumes {
  std::optional<float> music, sound;
  std::optional<float> MusicVolume() const override { return music; }
  std::optional<float> SoundVolume() const override { return sound; }
  void SetMusicVolume(float v) override { music = v; }
  void SetSoundVolume(float v) override { sound = v; }
};

// Hears every output call, as the window's mixer would.
struct FakeOutput : engine::AudioOutput {
  std::vector<std::string> calls;
  void Play(int voice, const engine::AudioClipAsset& clip, float volume, bool loop) override {
    // std::to_string prints six decimals, so a volume of 0.1 is recorded as 0.100000. Expected
    // strings must be built the same way.
    calls.push_back("play " + std::to_string(voice) + " " + clip.path + " " + std::to_string(volume) +
                    (loop ? " loop" : ""));
  }
  void Stop(int voice) override { calls.push_back("stop " + std::to_string(voice)); }
  void SetVolume(int voice, float volume) override {
    calls.push_back("volume " + std::to_string(voice) + " " + std::to_string(volume));
  }
  void PlayOneShot(const engine::AudioClipAsset& clip, float volume) override {
    calls.push_back("oneshot " + clip.path + " " + std::to_string(volume));
  }
};

class SoundManagerTest : public fwtest::WorldTest {
 protected:
  SoundManagerTest() {
    std::string pattern = (fs::temp_directory_path() / "sounds-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and root may be
    // set only after it succeeds.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root = pattern;
    for (const char* name : {"click", "bgm"}) Write(root / "main/audio" / (std::string(name) + ".wav"), Wav(0.5f));
    // The lengths matter: 2 s outlasts the short waits in the tests, while the 0.1 s clip below
    // ends within them.
    Write(root / "game/audio/lead_run.wav", Wav(2.0f));
    Write(root / "game/audio/drop_item.wav", Wav(0.1f));
    engine::InstallAssetStore(*engine, root.string());
    volumes = std::make_shared<FakeVolumes>();
    // The engine and the fixture share this object, so a test can change a volume after the
    // manager has started using it.
    engine->Set<Framework::IInterface::ISoundVolumes>(volumes);
  }
  ~SoundManagerTest() override {
    // With an error code a failed clean-up is ignored. The throwing form would end the process if
    // it threw from a destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  static void Write(const fs::path& p, const std::string& bytes) {
    // An output stream does not create missing folders, so they are made first.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  SoundManager* Sound() { return SoundManager::Instance(); }
  engine::AudioSystem& Audio() { return engine->GetOrAdd<engine::AudioSystem>(*engine); }
  // Counts the effect pool only; the music source and positional sounds are outside it.
  size_t Playing() {
    size_t n = 0;
    for (const auto& m : Sound()->sources()) n += m.Source->isPlaying();
    return n;
  }

  fs::path root;
  std::shared_ptr<FakeVolumes> volumes;
  const std::string run = AssetUtility::GetSoundPath("game", "lead_run");
  const std::string drop = AssetUtility::GetSoundPath("game", "drop_item");
};

TEST_F(SoundManagerTest, ThePoolHoldsThirtySourcesOnChildrenAndDropsThe31stSound) {
  ASSERT_EQ(Sound()->sources().size(), 30u);
  EXPECT_EQ(Sound()->sources()[7].Source->gameObject()->name(), "audioClipSource7");
  EXPECT_EQ(Sound()->sources()[7].Source->gameObject()->parent(), Sound()->gameObject());
  engine::LogCapture log;
  // No frame passes between the calls, so no clip can finish and free its source. The first thirty
  // fill the pool and the last finds none idle.
  for (int i = 0; i < 31; ++i) Sound()->PlaySound(run);
  EXPECT_EQ(Playing(), 30u);
  EXPECT_EQ(Audio().playCount(), 30u) << "the 31st is not heard";
  EXPECT_TRUE(log.lines().empty()) << "and nothing is logged for it";
  EXPECT_EQ(Sound()->GetSoundSource(), nullptr);

  // A source that has finished is the first idle one again, in creation order.
  Sound()->sources()[3].Source->Stop();
  EXPECT_EQ(Sound()->GetSoundSource(), &Sound()->sources()[3]);
  Sound()->PlaySound(drop);
  EXPECT_EQ(Sound()->sources()[3].Path, drop);
  engine->Step(12);  // 0.2 s: the short drop sound is over
  EXPECT_FALSE(Sound()->sources()[3].Source->isPlaying());
  // The other 29 sources hold the 2 s clip, so they are still playing after 0.2 s.
  EXPECT_TRUE(Sound()->IsPlaying(run));
}

TEST_F(SoundManagerTest, StopSoundStopsEveryCopyAndStopAllLeavesTheMusic) {
  Sound()->PlayMusic(AssetUtility::GetSoundPath("main", "bgm"), true);
  Sound()->PlaySound(run, true);
  // The same path now occupies two sources, and a single StopSound call must silence both.
  Sound()->PlaySound(run, true);
  Sound()->PlaySound(drop);
  Sound()->StopSound(run);
  EXPECT_FALSE(Sound()->IsPlaying(run));
  EXPECT_TRUE(Sound()->IsPlaying(drop));
  Sound()->StopAll();
  EXPECT_EQ(Playing(), 0u);
  EXPECT_TRUE(Sound()->musicSource()->isPlaying());
  // 120 frames are 2 s, four times the length of the music clip, so only looping can keep it
  // playing.
  engine->Step(120);
  EXPECT_TRUE(Sound()->musicSource()->isPlaying()) << "looping music plays on";
  Sound()->StopMusic();
  EXPECT_FALSE(Sound()->musicSource()->isPlaying());
}

TEST_F(SoundManagerTest, MissingClipsAreLoggedEveryTimeAndBlankPathsPlayNothing) {
  engine::LogCapture log;
  const std::string missing = AssetUtility::GetSoundPath("main", "nothing");
  // The source is chosen and given the path before the clip is looked up, which is why the path
  // remains although nothing plays.
  Sound()->PlayClickSound(missing);
  EXPECT_TRUE(log.ContainsError("音频在Resource中不存在,请检查音频资源--path=>" + missing));
  EXPECT_EQ(Sound()->sources()[0].Path, missing) << "the chosen source keeps the path";
  EXPECT_FALSE(Sound()->sources()[0].Source->isPlaying());
  EXPECT_FALSE(Sound()->sources()[0].Source->clip);
  // The first error is cleared so that the next match can come only from the second lookup.
  log.Clear();
  EXPECT_EQ(Sound()->GetSoundClip(missing), nullptr);
  EXPECT_TRUE(log.ContainsError(missing)) << "a miss is not cached";

  // Spaces alone count as blank, and a blank path is never reported as playing.
  for (const char* blank : {"", "   "}) {
    Sound()->PlaySound(blank);
    Sound()->PlayClickSound(blank);
    EXPECT_FALSE(Sound()->IsPlaying(blank));
  }
  // The missing clip is not in the count either: a play is counted only when there is a clip to
  // play.
  EXPECT_EQ(Audio().playCount(), 0u);

  // A clip found once is the same clip every time.
  EXPECT_EQ(Sound()->GetSoundClip(run), Sound()->GetSoundClip(run));
}

TEST_F(SoundManagerTest, VolumesAreOneBeforeThePlayerRecordAndApplyAtOnceWhenChanged) {
  auto output = std::make_shared<FakeOutput>();
  Audio().SetOutput(output);
  Sound()->PlaySound(run, true);
  EXPECT_EQ(Sound()->sources()[0].Source->volume(), 1.0f) << "no record yet: full volume";

  volumes->sound = 0.5f;
  volumes->music = 0.25f;
  // The volume is read when a sound starts. The first source is still looping, so this sound takes
  // the second one.
  Sound()->PlaySound(drop);
  EXPECT_EQ(Sound()->sources()[1].Source->volume(), 0.5f);
  Sound()->PlayMusic(AssetUtility::GetSoundPath("main", "bgm"), true);
  EXPECT_EQ(Sound()->musicSource()->volume(), 0.25f);

  // Emptied here so that a volume call found below must come from SetVolume and not from starting
  // the sounds.
  output->calls.clear();
  // Music comes first and effects second. The call writes both to the player record and also to
  // the sources.
  Sound()->SetVolume(0.75f, 0.1f);
  EXPECT_EQ(volumes->music, 0.75f);
  EXPECT_EQ(volumes->sound, 0.1f);
  EXPECT_EQ(Sound()->sources()[0].Source->volume(), 0.1f) << "the looping effect changes at once";
  EXPECT_EQ(Sound()->sources()[29].Source->volume(), 0.1f) << "idle sources too";
  const int loopVoice = Sound()->sources()[0].Source->voice();
  // The change must reach the output under the voice of the looping sound, not just the source's
  // own field.
  EXPECT_NE(std::find(output->calls.begin(), output->calls.end(),
                      "volume " + std::to_string(loopVoice) + " " + std::to_string(0.1f)),
            output->calls.end());
  EXPECT_EQ(Sound()->musicSource()->volume(), 0.75f);
}

TEST_F(SoundManagerTest, PlaysAreRecordedWithTheirFrameAndPathForTheTrace) {
  std::vector<std::string> trace;
  // The observer holds trace by reference, so trace must outlive the plays it records.
  Audio().SetPlayObserver([&trace](int64_t frame, const std::string& path) {
    trace.push_back(std::to_string(frame) + " " + path);
  });
  engine->Step(3);
  // Without an argument the click sound of the main folder is played. The stamps are the frames
  // run so far: 3 here, then 3 + 2 = 5.
  Sound()->PlayClickSound();
  engine->Step(2);
  Sound()->Play3dSound(drop, {1, 0, 2});
  const std::string click = AssetUtility::GetSoundPath("main", "click");
  EXPECT_EQ(trace, (std::vector<std::string>{"3 " + click, "5 " + drop}));
  ASSERT_EQ(Audio().plays().size(), 2u);
  EXPECT_EQ(Audio().plays()[1].path, drop);
  // Two plays were recorded but one pool source is busy: the 0.5 s click is still sounding two
  // frames later.
  EXPECT_EQ(Playing(), 1u) << "the positional one-shot plays outside the pool";
}

}  // namespace

namespace {

// Every sound the code and the shipped configuration name is a playable clip in the asset folder.
TEST(ShippedSounds, EverySoundNamedByTheCodeAndTheConfigurationExists) {
  engine::Engine e;
  engine::AssetStore store(GAME_ASSET_DIR);
  std::vector<std::string> paths;
  // These names are listed by hand, so a sound newly played from code is checked only once it is
  // added here or to the list below.
  for (const char* n : {"click", "bgm", "congratulations", "gamestar", "gamewins", "item_fly", "newfunction", "typing",
                        "role_shengji", "boxreward_out", "boxreward_fly", "boxreward_end", "Zhangbeifenjie",
                        "zhangbeijinglian", "zhangbeiqianghua"})
    paths.push_back(AssetUtility::GetSoundPath("main", n));
  for (const char* n : {"gamelost", "bosswarning", "drop_item", "drop_pickup", "lead_run", "lead_rush", "role_death"})
    paths.push_back(AssetUtility::GetSoundPath("game", n));
  // Sounds named in the configuration tables are collected from the data itself, so new rows are
  // covered without a change here.
  auto csv = store.Load<engine::TextAsset>("Csv/csv");
  ASSERT_TRUE(csv);
  const auto doc = nlohmann::json::parse(csv->text);
  for (const auto& [table, rows] : doc.items())
    for (const auto& row : rows) {
      // The field is optional: a row where it is absent, not a string or empty adds no path.
      if (auto s = row.find("soundEffect"); s != row.end() && s->is_string() && !s->get<std::string>().empty())
        paths.push_back(AssetUtility::GetSoundPath("game", s->get<std::string>()));
      // Background sounds are given as an array of numbers, and each number in decimal is the file
      // name, so 12 would look for "12" in the game audio folder.
      if (auto b = row.find("bgSound"); b != row.end() && b->is_array())
        for (const auto& n : *b) paths.push_back(AssetUtility::GetSoundPath("game", std::to_string(n.get<int>())));
    }
  for (const std::string& path : paths) {
    auto clip = store.Load<engine::AudioClipAsset>(path);
    // A missing clip ends the test at once, since its length could not be read; a clip of zero
    // length is reported and the loop goes on.
    ASSERT_TRUE(clip) << path;
    EXPECT_GT(clip->length, 0.0f) << path;
  }
}

}  // namespace
