// The daily sign-in over real starts of the game on one data folder. Every start opens the
// chapter screen, which runs the day's sign-in step; between starts the test claims a waiting
// reward on the saved data as the sign-in pop-up would. Days, a clock set back, a damaged date and
// kills right after start-up must each grant a day's reward exactly once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GameProcess.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// What the saved data says about the sign-in, as a restart would find it.
struct SignInState {
  bool saved = false;  // the sign-in record exists
  bool isAward = false;
  int signInNum = 0;
  int counter = 0;  // "continuousLoginNum"
  std::string lastLogin;
};

class SignInRun : public ::testing::Test {
 protected:
  SignInRun() {
    std::string pattern = (fs::temp_directory_path() / "sign-in-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    data = dir / "data";
  }
  ~SignInRun() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::vector<std::string> Args(const std::string& now) const {
    return {"--headless", "--frames", "120", "--now", now, "--data-dir", data.string()};
  }

  // A whole start at local time `now`; its exit code. The log goes to out.txt.
  int Run(const std::string& now) {
    std::string cmd = GAME_BINARY;
    for (const std::string& a : Args(now)) cmd += " " + a;
    cmd += " >" + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Output() const {
    std::ifstream in(dir / "out.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The store as --dump-save prints it.
  SignInState Read() {
    SignInState s;
    const fs::path out = dir / "dump.txt";
    const std::string cmd =
        std::string(GAME_BINARY) + " --dump-save --data-dir " + data.string() + " >" + out.string() + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "the store does not open";
    std::map<std::string, std::string> keys;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
      const size_t tab = line.find('\t');
      keys[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
    if (auto it = keys.find("SignInNum"); it != keys.end()) {
      const json record = json::parse(it->second, nullptr, false);
      EXPECT_TRUE(record.is_object()) << it->second;
      if (record.is_object()) {
        s.saved = true;
        s.isAward = record.value("isAward", false);
        s.signInNum = record.value("signInNum", -1);
      }
    }
    if (auto it = keys.find("continuousLoginNum"); it != keys.end()) s.counter = std::stoi(it->second);
    if (auto it = keys.find("lastLogin"); it != keys.end()) s.lastLogin = it->second;
    return s;
  }

  // Writes into the saved data while the game is not running.
  template <typename F>
  void Edit(F&& edit) {
    std::string error;
    auto store = engine::OpenSqlitePreferences((data / "prefs.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    edit(*store);
  }

  // The sign-in pop-up pays the waiting reward: `isAward` goes back to false in the saved record.
  void Claim() {
    Edit([](engine::PreferenceStore& store) {
      json record = json::parse(store.GetString("SignInNum", "{}"));
      ASSERT_TRUE(record.value("isAward", false)) << "nothing was waiting";
      record["isAward"] = false;
      ASSERT_TRUE(store.SetString("SignInNum", record.dump()));
    });
  }

  fs::path dir, data;
};

TEST_F(SignInRun, ConsecutiveDaysSignInOnceEachAndGrantTwoDaysRewards) {
  // After each start a waiting reward is claimed, as the pop-up would.
  const struct {
    const char* now;
    bool newDay;
    int counter;
    int signInNum;
    const char* lastLogin;
  } starts[] = {
      {"2026-03-01T10:00:00", true, 0, 1, "20260301"},   // a new player has a reward on the first day
      {"2026-03-01T23:30:00", false, 0, 1, "20260301"},  // the same day again
      {"2026-03-02T00:05:00", true, 1, 2, "20260302"},   // just past midnight
      {"2026-03-02T20:00:00", false, 1, 2, "20260302"},
  };
  int granted = 0;
  for (const auto& s : starts) {
    SCOPED_TRACE(s.now);
    ASSERT_EQ(Run(s.now), 0) << Output();
    const SignInState state = Read();
    ASSERT_TRUE(state.saved);
    EXPECT_EQ(state.isAward, s.newDay);
    EXPECT_EQ(state.counter, s.counter);
    EXPECT_EQ(state.signInNum, s.signInNum);
    EXPECT_EQ(state.lastLogin, s.lastLogin);
    if (state.isAward) {
      Claim();
      ++granted;
    }
  }
  EXPECT_EQ(granted, 2);
}

TEST_F(SignInRun, AClockSetBackOrADamagedDateStartsCleanlyWithoutAnExtraDay) {
  ASSERT_EQ(Run("2026-03-10T12:00:00"), 0) << Output();
  Claim();

  // Two days back, then put right: no new day either way; the date follows the clock.
  for (const auto& [now, date] : {std::pair{"2026-03-08T12:00:00", "20260308"}, {"2026-03-10T18:00:00", "20260310"}}) {
    SCOPED_TRACE(now);
    ASSERT_EQ(Run(now), 0) << Output();
    const SignInState state = Read();
    EXPECT_FALSE(state.isAward);
    EXPECT_EQ(state.counter, 0);
    EXPECT_EQ(state.lastLogin, date);
  }

  // A damaged date cannot tell the day: the start logs it, counts a new day and repairs it.
  const struct {
    const char* what;
    std::function<bool(engine::PreferenceStore&)> write;
    const char* logged;
  } damaged[] = {
      {"dashes", [](engine::PreferenceStore& s) { return s.SetString("lastLogin", "2026-3-10"); },
       "Sign-in date \"2026-3-10\" is damaged"},
      {"no such day", [](engine::PreferenceStore& s) { return s.SetString("lastLogin", "20261399"); },
       "Sign-in date \"20261399\" is damaged"},
      {"letters", [](engine::PreferenceStore& s) { return s.SetString("lastLogin", "abcdefgh"); },
       "Sign-in date \"abcdefgh\" is damaged"},
      {"a number", [](engine::PreferenceStore& s) { return s.SetInt("lastLogin", 20260310); },
       "Sign-in date \"20260310\" is not text"},
  };
  int counter = 0;
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.what);
    Edit([&](engine::PreferenceStore& store) { ASSERT_TRUE(d.write(store)); });
    ASSERT_EQ(Run("2026-03-11T09:00:00"), 0) << Output();
    EXPECT_NE(Output().find(d.logged), std::string::npos) << Output();
    const SignInState state = Read();
    EXPECT_TRUE(state.isAward);
    EXPECT_EQ(state.counter, ++counter);
    EXPECT_EQ(state.lastLogin, "20260311");
    Claim();
  }
  ASSERT_EQ(Run("2026-03-11T21:00:00"), 0) << Output();
  EXPECT_FALSE(Read().isAward) << "the repaired date holds";
}

using apptest::Spawn;

// Each start is on a new day and killed at a random moment around the chapter screen's opening,
// before any automatic or quit save. Whatever moment the kill hits, the saved data holds either
// the previous day unchanged or the new day together with its waiting reward.
TEST_F(SignInRun, AKillAfterStartUpNeverKeepsTheDayWithoutItsReward) {
  auto dayOf = [](int i) {
    char now[48], key[32];
    std::snprintf(now, sizeof now, "2026-04-%02dT09:00:00", 1 + i);
    std::snprintf(key, sizeof key, "202604%02d", 1 + i);
    return std::pair<std::string, std::string>(now, key);
  };
  // A whole start bounds the moment of the sign-in step from above.
  const auto started = Clock::now();
  ASSERT_EQ(Run(dayOf(0).first), 0) << Output();
  double earlyMs = 0, lateMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  Claim();

  // The step's moment moves with the machine's load, so each kill's outcome narrows the window
  // the next kill is drawn from, widened a little on both sides: the kills keep landing close
  // before and close after the step, where a split save would show.
  constexpr int kKills = 24;
  std::mt19937 random(11);
  int kept = 0, advanced = 0;
  for (int i = 1; i <= kKills; ++i) {
    const auto [now, today] = dayOf(i);
    SCOPED_TRACE(now);
    const SignInState before = Read();
    ASSERT_FALSE(before.isAward);
    const double ms = std::uniform_real_distribution<>(earlyMs * 0.7, lateMs * 1.3)(random);
    const auto delay = std::chrono::microseconds(static_cast<long>(ms * 1000));
    const pid_t pid = Spawn(Args(now));
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    const SignInState after = Read();
    if (after.lastLogin == today) {
      ++advanced;
      EXPECT_TRUE(after.isAward) << "the new day was kept without its reward";
      EXPECT_EQ(after.counter, before.counter + 1);
      Claim();
      lateMs = std::min(lateMs, ms);
      if (earlyMs > lateMs) earlyMs = lateMs * 0.5;
    } else {
      ++kept;
      earlyMs = std::max(earlyMs, ms);
      if (lateMs < earlyMs) lateMs = earlyMs * 1.5;
      EXPECT_EQ(after.lastLogin, before.lastLogin);
      EXPECT_FALSE(after.isAward) << "a reward without its day";
      EXPECT_EQ(after.counter, before.counter);
    }
  }
  // Kills landed on both sides of the sign-in step.
  EXPECT_GT(kept, 0);
  EXPECT_GT(advanced, 0);
}

}  // namespace
