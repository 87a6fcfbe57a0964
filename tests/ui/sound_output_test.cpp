// The window's sound really comes out: SDL's disk audio driver writes the mixed output to a file,
// which must hold the tone a source played and nothing once it is stopped. Needs a display.
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "UiFixture.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"

using namespace engine;

namespace {

std::string Le(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A 440 Hz tone, 16-bit mono at 22050 Hz.
std::shared_ptr<AudioClipAsset> Tone(float seconds) {
  const auto n = static_cast<uint32_t>(22050 * seconds);
  std::string samples;
  for (uint32_t i = 0; i < n; ++i) {
    auto v = static_cast<int16_t>(12000 * std::sin(2 * kPi * 440.0f * static_cast<float>(i) / 22050.0f));
    samples += Le(static_cast<uint16_t>(v), 2);
  }
  std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(22050, 4) + Le(44100, 4) + Le(2, 2) + Le(16, 2);
  std::string body = "WAVE" + fmt + "data" + Le(static_cast<uint32_t>(samples.size()), 4) + samples;
  auto clip = std::make_shared<AudioClipAsset>();
  clip->path = "assets/game/audio/test_tone";
  clip->length = seconds;
  clip->bytes = "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
  return clip;
}

// Root mean square of the 16-bit samples in a byte range of the output file.
double Rms(const std::string& bytes, size_t from, size_t to) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = from; i + 1 < std::min(to, bytes.size()); i += 2, ++n) {
    auto v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    sum += static_cast<double>(v) * v;
  }
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

using SoundOutput = uitest::UiTest;

TEST_F(SoundOutput, ASourcePlayingInTheWindowIsHeardThroughTheMixer) {
  if (!platform::HasDisplay()) GTEST_SKIP() << "no display";
  const std::string file =
      (std::filesystem::temp_directory_path() / ("disk_audio_" + std::to_string(::getpid()) + ".raw")).string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  SdlBackendOptions o;
  o.width = 320;
  o.height = 200;
  std::unique_ptr<RenderBackend> backend = platform::CreateWindowBackend(eng, o);
  ASSERT_NE(backend, nullptr);
  std::shared_ptr<AudioOutput> out = backend->OpenAudio();
  ASSERT_NE(out, nullptr) << "the disk audio driver did not open";
  AudioSystem& audio = eng.GetOrAdd<AudioSystem>(eng);
  audio.SetOutput(out);

  auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  source->SetClip(Tone(2.0f));
  source->loop = true;
  source->Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  source->Stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  audio.SetOutput(nullptr);
  out.reset();
  backend.reset();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(file.c_str());
  ASSERT_GT(bytes.size(), 44100u) << "the mixer wrote its output";
  // 44.1 kHz stereo 16-bit: 176400 bytes a second. The tone's first 0.2 s are loud ...
  EXPECT_GT(Rms(bytes, 8820, 8820 + 35280), 2000.0);
  // ... and the end, well after the stop, is silent.
  EXPECT_LT(Rms(bytes, bytes.size() - 17640, bytes.size()), 50.0);
}

}  // namespace
