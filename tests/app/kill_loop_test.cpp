// The real game killed with SIGKILL at random moments, over and over on one data folder: during
// the first run's creation, the automatic saves and the quit save. After every kill the store must
// open (its integrity check passes), no entity may have needed a ".corrupt" copy, and no watched
// counter may go backwards from one successful load to the next.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using apptest::Spawn;

// The store as --dump-save prints it: key -> value text. False when the store does not open.
bool Dump(const fs::path& dataDir, std::map<std::string, std::string>& keys) {
  const fs::path out = dataDir.parent_path() / "dump.txt";
  const std::string cmd = std::string(GAME_BINARY) + " --dump-save --data-dir " + dataDir.string() + " >" +
                          out.string() + " 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return false;
  keys.clear();
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    keys[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
  }
  return true;
}

// What a lost save would move backwards: the player's currencies, level and totals, and the
// creation time, which a reset to a new player would change.
struct Watched {
  std::map<std::string, long long> counters;
  std::string timeCreate, timeOnLine;
};

Watched Read(const std::map<std::string, std::string>& keys) {
  Watched w;
  auto entity = [&](const char* key) {
    auto it = keys.find(key);
    return it == keys.end() ? nlohmann::json::object() : nlohmann::json::parse(it->second, nullptr, false);
  };
  const nlohmann::json player = entity("PlayerMain");
  const nlohmann::json sundry = entity("PlayerSundry");
  for (const char* field : {"lvPlayer", "coinMagic", "coinJade", "coinSkill", "maxGetCoinMagic", "maxGetCoinJade",
                            "maxCutCoinMagic", "maxCutCoinJade"})
    if (player.contains(field)) w.counters[std::string("PlayerMain.") + field] = player[field].get<long long>();
  for (const char* field : {"maxContinuousHurt", "nMaxZhonMoLevel", "maxOpenBoxMu", "maxOpenBoxYin", "maxOpenBoxJin"})
    if (sundry.contains(field)) w.counters[std::string("PlayerSundry.") + field] = sundry[field].get<long long>();
  if (player.contains("timeCreate")) w.timeCreate = player["timeCreate"].get<std::string>();
  if (player.contains("timeOnLine")) w.timeOnLine = player["timeOnLine"].get<std::string>();
  return w;
}

TEST(GameKillLoop, KillsAtRandomMomentsLoseNothingThatWasLoaded) {
  const fs::path root = fs::temp_directory_path() / ("game_kill_loop_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path data = root / "data";
  // Each run starts an hour after the last one, so the offline time and the stamps move forward.
  auto runArgs = [&](int i) {
    char now[32];
    std::snprintf(now, sizeof now, "2026-03-%02dT%02d:00:00", 1 + i / 24, i % 24);
    return std::vector<std::string>{"--headless", "--seconds", "40", "--data-dir", data.string(), "--now", now};
  };

  // How long a whole run takes here (a first run on a scratch folder), to spread the kills over it.
  const auto started = Clock::now();
  {
    std::vector<std::string> args = runArgs(0);
    args[4] = (root / "scratch").string();
    const pid_t pid = Spawn(args);
    ASSERT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // How long a run takes changes with the machine's load; a run that ends before its kill
  // measures it again, so the kills keep landing inside runs.
  double runMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();

  constexpr int kKills = 40;
  constexpr int kFirstRunKills = 8;  // early in the run: the store is being created and first filled
  std::mt19937 random(20);
  Watched last;
  int killed = 0, loads = 0;
  for (int i = 0; i < kKills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    const double upTo = i < kFirstRunKills ? runMs * 0.3 : runMs * 1.1;
    const auto delay = std::chrono::microseconds(static_cast<long>(std::uniform_real_distribution<>(0, upTo)(random) * 1000));
    const auto spawned = Clock::now();
    const pid_t pid = Spawn(runArgs(i + 1));
    ASSERT_GT(pid, 0);
    int status = 0;
    bool ended = false;
    while (Clock::now() - spawned < delay) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    if (WIFSIGNALED(status)) {
      ++killed;
    } else {
      ASSERT_EQ(WEXITSTATUS(status), 0) << "a run that was not killed ends normally";
      runMs = std::chrono::duration<double, std::milli>(Clock::now() - spawned).count();
    }

    if (!fs::exists(data / "prefs.sqlite")) continue;  // killed before the store was made
    std::map<std::string, std::string> keys;
    ASSERT_TRUE(Dump(data, keys)) << "the store does not open after the kill";
    for (const auto& [key, text] : keys) ASSERT_EQ(key.find(".corrupt"), std::string::npos) << key;
    if (!keys.count("PlayerMain")) continue;  // no first save committed yet
    ++loads;
    const Watched now = Read(keys);
    if (!last.timeCreate.empty()) {
      EXPECT_EQ(now.timeCreate, last.timeCreate) << "the player was created again";
      EXPECT_GE(now.timeOnLine, last.timeOnLine);
      for (const auto& [name, value] : last.counters) EXPECT_GE(now.counters.at(name), value) << name;
    }
    last = now;
  }
  // Most runs were killed, and the folder still serves a whole run whose loads need no backup.
  EXPECT_GT(killed, kKills / 2);
  EXPECT_GT(loads, kKills / 2);
  const pid_t pid = Spawn(runArgs(kKills + 1));
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::map<std::string, std::string> keys;
  ASSERT_TRUE(Dump(data, keys));
  // The fourteen entities, beside the settings the lobby writes (level progress, sign-in days).
  for (const char* entity : {"PlayerMain", "PlayerSkill", "PlayerEquip", "PlayerBag", "PlayerMainWar", "PlayerEquipComp",
                             "PlayerSundry", "SignInNum", "MainQuest", "tiaoxi", "FunctionOpen", "PlacementLastUIEntity",
                             "PlacementPlayerEntity", "PlacementUMInfoEntity"})
    EXPECT_EQ(keys.count(entity), 1u) << entity;
  for (const auto& [key, text] : keys) EXPECT_EQ(key.find(".corrupt"), std::string::npos) << key;
  fs::remove_all(root);
}

}  // namespace
