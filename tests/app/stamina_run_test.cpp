// Stamina by video over real runs of the game, played by a script from the top bar's "+": what
// the store holds after five videos for each outcome of the advertising service, the day's
// counter on the next day, one double-income video, and kills at random moments of the videos.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kDay = "2026-03-01T10:00:00";
constexpr const char* kVideo =
    "press MainTopView m_addBtn\nwait 0.3\npress ZengJiaTiLiView m_playBtn\nwait 1\n"
    "press GongXiHuodeView m_confirmBtn\nwait 1.5\n";

class StaminaRun : public ::testing::Test {
 protected:
  StaminaRun() {
    std::string pattern = (fs::temp_directory_path() / "stamina-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    data = dir / "data";
  }
  ~StaminaRun() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  std::string Output() const {
    std::ifstream in(dir / "out.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Run(const std::string& args) {
    const std::string cmd =
        std::string(GAME_BINARY) + " --data-dir " + data.string() + " " + args + " >" + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A first run makes the save; then the player is past the tutorial with the day's counts at 0.
  void NewPlayer() {
    ASSERT_EQ(Run(std::string("--headless --frames 120 --now ") + kDay), 0) << Output();
    Reset();
  }
  // The day's counts and the stamina as a new day would have them, written while the game is not running.
  void Reset() {
    Edit([](json& player, json& skill, json& quest) {
      player["YinDaoNum"] = 35;
      player["coinPower"] = 100;
      skill["mPlayerPowerTime"] = 0;
      quest["mWatchPlayTime"] = 0;
    });
  }
  template <class F>
  void Edit(F&& edit) {
    std::string error;
    auto store = engine::OpenSqlitePreferences((data / "prefs.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    json player = json::parse(store->GetString("PlayerMain", "{}"));
    json skill = json::parse(store->GetString("PlayerSkill", "{}"));
    json quest = json::parse(store->GetString("MainQuest", "{}"));
    edit(player, skill, quest);
    ASSERT_TRUE(store->SetString("PlayerMain", player.dump()));
    ASSERT_TRUE(store->SetString("PlayerSkill", skill.dump()));
    ASSERT_TRUE(store->SetString("MainQuest", quest.dump()));
  }
  struct Saved {
    long power = -1, videos = -1, watched = -1, pills = 0, keys = 0, doubleMs = -1;
  };
  // The figures --dump-save prints.
  Saved Read() {
    Saved s;
    EXPECT_EQ(Run("--dump-save"), 0);
    const std::string dump = Output();
    auto figure = [&](const char* field) -> long {
      std::smatch m;
      if (!std::regex_search(dump, m, std::regex(std::string("\\\\?\"") + field + "\\\\?\":(-?[0-9]+)"))) return -1;
      return std::stol(m[1]);
    };
    s.power = figure("coinPower");
    s.videos = figure("mPlayerPowerTime");
    s.watched = figure("mWatchPlayTime");
    s.doubleMs = figure("mDoubleEarningsTime");
    // The bag's entries: item id and count.
    std::smatch m;
    const std::regex entry("itemId\\\\?\":(10(?:05|08))[^}]*?currentItemNum\\\\?\":([0-9]+)");
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), entry); it != std::sregex_iterator(); ++it)
      ((*it)[1] == "1005" ? s.keys : s.pills) += std::stol((*it)[2]);
    return s;
  }
  std::string Script(int videos) {
    std::string text = "wait 1\n";
    for (int i = 0; i < videos; ++i) text += kVideo;
    return Write("videos.txt", text);
  }
  std::vector<std::string> Args(const std::string& script) const {
    return {"--headless", "--seconds", "30", "--now", "2026-03-01T10:00:20", "--data-dir", data.string(),
            "--ads", "outcome=reward,ready=1,play=0.3", "--script", script};
  }
  fs::path dir, data;
};

// Five videos from the top bar's "+": a watched video and one that fails to load pay alike, a
// video closed early pays nothing. The next day's start reads no video watched.
TEST_F(StaminaRun, FiveVideosFromTheTopBarPayOncePerVideoAndTheNextDayStartsAtNone) {
  struct Case {
    const char* ads;
    bool pays;
  };
  const Case cases[] = {{"outcome=reward,ready=1,play=0.3", true},
                        {"outcome=loadfail,load=0.3", true},
                        {"outcome=close,ready=1,play=0.3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ads);
    NewPlayer();
    const Saved before = Read();
    ASSERT_EQ(before.power, 100);
    const std::string script = Script(5);
    const int status = Run(std::string("--headless --seconds 30 --now 2026-03-01T10:00:20 --ads ") + c.ads +
                           " --script " + script);
    // Without a reward there is no reward pop-up to confirm: the script ends at its first press of it.
    EXPECT_EQ(status, c.pays ? 0 : 3) << Output();
    const Saved after = Read();
    const int paid = c.pays ? 5 : 0;
    EXPECT_EQ(after.power, 100 + 30 * paid);
    EXPECT_EQ(after.videos, paid);
    EXPECT_EQ(after.watched, paid);
    EXPECT_EQ(after.pills - before.pills, c.pays ? 5 : 0);
    EXPECT_EQ(after.keys - before.keys, c.pays ? 1 : 0);
    if (!c.pays) continue;
    ASSERT_EQ(Run("--headless --frames 60 --now 2026-03-02T10:00:00"), 0);
    EXPECT_EQ(Read().videos, 0);
  }
}

// Killed at any moment of the videos, the store holds 30 stamina for each video it counts, and
// one watched video for each.
TEST_F(StaminaRun, AKillNeverKeepsAVideosCountWithoutItsStamina) {
  NewPlayer();
  const std::string script = Script(3);
  const auto started = Clock::now();
  {
    const pid_t pid = apptest::Spawn(Args(script));
    ASSERT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  const double wholeMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  const Saved whole = Read();
  ASSERT_EQ(whole.videos, 3) << "the script does not reach the videos";
  std::mt19937 random(7);
  int partial = 0;
  // Sixteen kills at random moments, and more while none has yet fallen between two videos (a
  // loaded machine stretches the start-up the moments are drawn over).
  for (int i = 0; i < 16 || (partial == 0 && i < 64); ++i) {
    Reset();
    const Saved before = Read();
    const double ms = std::uniform_real_distribution<>(wholeMs * 0.2, wholeMs)(random);
    SCOPED_TRACE("killed after " + std::to_string(ms) + " ms");
    const pid_t pid = apptest::Spawn(Args(script));
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const Saved after = Read();
    ASSERT_GE(after.videos, 0);
    EXPECT_EQ(after.power, before.power + 30 * after.videos);
    EXPECT_EQ(after.watched, after.videos);
    partial += after.videos > 0 && after.videos < 3;
  }
  EXPECT_GT(partial, 0) << "no kill landed between two videos";
}

// One double-income video from the skill page: an hour of double time, which the idle timer runs
// down one second a second from the grant to the quit, and no reward pop-up.
TEST_F(StaminaRun, ADoubleIncomeVideoAddsAnHourThatRunsDownOneSecondASecond) {
  NewPlayer();
  {
    std::string error;
    auto store = engine::OpenSqlitePreferences((data / "prefs.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(store->SetInt("local_save_game_level", 10131));  // past the skill page's lock
  }
  const std::string script = Write("double.txt",
                                   "wait 1\npress MainBottomView m_toggleList[0]\nwait 1\npress Main_SkillView m_shouyiBtn\n"
                                   "wait 0.5\npress DoubleShouYiView m_playBtn\nwait 1\n");
  const std::string trace = (dir / "trace.jsonl").string();
  ASSERT_EQ(Run("--headless --frames 1200 --now 2026-03-01T10:00:20 --ads outcome=reward,ready=1,play=0.3 --trace " +
                trace + " --script " + script),
            0)
      << Output();
  std::ifstream in(trace);
  constexpr int kLast = 1200;
  int granted = -1;
  bool popUp = false;
  for (std::string line; std::getline(in, line);) {
    const json e = json::parse(line, nullptr, false);
    if (!e.is_object() || !e.contains("frame")) continue;
    const std::string payload = e.value("payload", json::object()).dump();
    if (e.value("event", "") == "Lobby_CloseDialog" && payload.find("DoubleShouYiView") != std::string::npos)
      granted = e["frame"].get<int>();
    if (payload.find("GongXiHuodeView") != std::string::npos) popUp = true;
  }
  ASSERT_GE(granted, 0) << "the video did not pay";
  EXPECT_FALSE(popUp) << "the first four videos show no pop-up";
  const Saved after = Read();
  EXPECT_EQ(after.doubleMs % 1000, 0);
  const double since = (kLast - granted) / 60.0;
  EXPECT_NEAR(static_cast<double>(after.doubleMs), 3600000.0 - 1000.0 * since, 1500.0);
  EXPECT_LT(after.doubleMs, 3600000 - 10000) << "the time runs down";
}

}  // namespace
