// Whole runs of the game driven by `--script` on a player past the tutorial with the chest page
// and the sign-in unlocked: a wooden chest opened and taken, a run that quits during the reveal
// and the restart that pays it, two days of sign-in, and kills around a sign-in claim. The save
// dump after each run shows what landed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Closes the offline income pop-up and the reward pop-up it opens.
constexpr const char* kOffline =
    "wait 3\npress LiXianShouYiView m_closeBtn\nwait 2\npress GongXiHuodeView m_confirmBtn\nwait 1\n";
constexpr const char* kOpenWooden = "press MainBottomView m_toggleList[4]\nwait 1\npress BaoXiangItem#1 m_btnList[0]\n";
constexpr const char* kSignIn = "press Main_WarView m_signInBtn\nwait 1\npress SignInView LqRewardBtn\nwait 1\n";

class ChestSignInRun : public ::testing::Test {
 protected:
  ChestSignInRun() {
    std::string pattern = (fs::temp_directory_path() / "chest-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    data = dir / "data";
  }
  ~ChestSignInRun() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  // The exit status of a run on `folder`; its log goes to out.txt.
  int Run(const std::string& args, const fs::path& folder) {
    const std::string cmd = std::string(GAME_BINARY) + " --headless --data-dir " + folder.string() + " " + args + " >" +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Run(const std::string& args) { return Run(args, data); }
  std::string Read(const fs::path& file) const {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Output() const { return Read(dir / "out.txt"); }
  std::map<std::string, std::string> Dump(const fs::path& folder) {
    const fs::path out = dir / "dump.txt";
    const std::string cmd =
        std::string(GAME_BINARY) + " --dump-save --data-dir " + folder.string() + " >" + out.string() + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "the store does not open";
    std::map<std::string, std::string> keys;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
      const size_t tab = line.find('\t');
      keys[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
    return keys;
  }
  std::map<std::string, std::string> Dump() { return Dump(data); }
  static json Unit(const std::map<std::string, std::string>& keys, const char* unit) {
    auto it = keys.find(unit);
    return it == keys.end() ? json::object() : json::parse(it->second, nullptr, false);
  }

  // A new player made at 09:00 and moved past the tutorial, to level 25 and chapter 2, where the
  // chest page, the quests and the sign-in are open.
  void MakePlayer() {
    ASSERT_EQ(Run("--frames 120 --now 2026-03-02T09:00:00"), 0) << Output();
    std::string error;
    auto store = engine::OpenSqlitePreferences((data / "prefs.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    std::string player = store->GetString("PlayerMain", "");
    ASSERT_FALSE(player.empty());
    player = std::regex_replace(player, std::regex("\"YinDaoNum\":[0-9]+"), "\"YinDaoNum\":35");
    player = std::regex_replace(player, std::regex("\"lvPlayer\":[0-9]+"), "\"lvPlayer\":25");
    ASSERT_TRUE(store->SetString("PlayerMain", player));
    ASSERT_TRUE(store->SetInt("local_save_game_level", 10211));
  }

  fs::path dir, data;
};

// The band-20 wooden chest adds 40 jade and 4000 cultivation to one rolled piece of equipment.
TEST_F(ChestSignInRun, AWoodenChestOpenedAndTakenIsCreditedOnce) {
  MakePlayer();
  const auto before = Dump();
  const std::string script =
      Write("chest.txt", std::string("wait 2\n") + kOpenWooden + "wait 6\npress BaoxiangAwardView m_getBtn\nwait 2\n");
  const std::string trace = (dir / "trace.jsonl").string();
  ASSERT_EQ(Run("--seconds 14 --now 2026-03-02T09:00:05 --trace " + trace + " --script " + script), 0) << Output();

  const std::string events = Read(trace);
  EXPECT_NE(events.find("\"UIName\":\"BaoxiangAwardView\""), std::string::npos);
  for (const char* sound : {"boxreward_out", "boxreward_fly", "boxreward_end"})
    EXPECT_NE(events.find(std::string("\"sound\":\"assets/main/audio/") + sound + "\""), std::string::npos) << sound;

  const auto after = Dump();
  const json sundry = Unit(after, "PlayerSundry");
  EXPECT_GT(sundry.value("timeMuBaoXiang", 0), 7200000 - 20000) << "the cooldown started at the tap";
  EXPECT_EQ(sundry.value("timeYinBaoXiang", -1), 0);
  EXPECT_EQ(sundry.value("maxOpenBoxMu", -1), 1);
  const json quests = Unit(after, "MainQuest");
  EXPECT_EQ(quests.value("mMuBaoXiangDayTime", -1), 1);
  EXPECT_EQ(quests.value("kaibaoxiang_mu", -1), 1);
  EXPECT_EQ(after.count("baoxiangRoll"), 0u) << "the take removed the roll";
  const json was = Unit(before, "PlayerMain"), is = Unit(after, "PlayerMain");
  EXPECT_EQ(is.value("coinJade", 0) - was.value("coinJade", 0), 40);
  EXPECT_EQ(is.value("coinMagic", 0) - was.value("coinMagic", 0), 4000);
  EXPECT_EQ(Unit(after, "PlayerBag")["m_allItemList"].size(), Unit(before, "PlayerBag")["m_allItemList"].size() + 1);
}

TEST_F(ChestSignInRun, AQuitDuringTheRevealKeepsTheRollAndTheRestartCreditsItOnce) {
  MakePlayer();
  const auto before = Dump();
  const std::string script = Write("chest.txt", std::string("wait 2\n") + kOpenWooden + "wait 1\n");
  ASSERT_EQ(Run("--seconds 5 --now 2026-03-02T09:00:05 --script " + script), 0) << Output();
  const auto quit = Dump();
  ASSERT_EQ(quit.count("baoxiangRoll"), 1u) << "the roll is kept with the opening";
  EXPECT_EQ(Unit(quit, "PlayerSundry").value("maxOpenBoxMu", -1), 1);
  EXPECT_EQ(Unit(quit, "PlayerMain").value("coinJade", -1), Unit(before, "PlayerMain").value("coinJade", 0));

  for (const char* now : {"2026-03-02T09:00:12", "2026-03-02T09:00:16"}) {
    SCOPED_TRACE(now);
    ASSERT_EQ(Run(std::string("--seconds 2 --now ") + now), 0) << Output();
    const auto after = Dump();
    EXPECT_EQ(after.count("baoxiangRoll"), 0u);
    EXPECT_EQ(Unit(after, "PlayerMain").value("coinJade", 0) - Unit(before, "PlayerMain").value("coinJade", 0), 40);
    EXPECT_EQ(Unit(after, "PlayerMain").value("coinMagic", 0) - Unit(before, "PlayerMain").value("coinMagic", 0), 4000);
    EXPECT_EQ(Unit(after, "PlayerSundry").value("maxOpenBoxMu", -1), 1);
  }
}

// Day 1 pays 100 jade, day 2 5000 cultivation (the shipped rows). A second tap on a day pays
// nothing more.
TEST_F(ChestSignInRun, ConsecutiveDaysClaimDaysOneAndTwoOnceEach) {
  MakePlayer();
  const auto before = Dump();
  const std::string day1 = Write("day1.txt", std::string("wait 2\n") + kSignIn + "press SignInView LqRewardBtn\nwait 1\n");
  ASSERT_EQ(Run("--seconds 8 --now 2026-03-02T09:00:05 --script " + day1), 0) << Output();
  auto after = Dump();
  EXPECT_EQ(after["signIn"], "1");
  EXPECT_FALSE(Unit(after, "SignInNum").value("isAward", true));
  EXPECT_EQ(Unit(after, "PlayerMain").value("coinJade", 0) - Unit(before, "PlayerMain").value("coinJade", 0), 100);

  // The next day: the offline income first, then the sign-in. What the offline pop-up paid is
  // measured by a run that stops before the claim, on a copy of the folder.
  fs::copy(data, dir / "copy", fs::copy_options::recursive);
  const std::string offline = Write("offline.txt", std::string(kOffline) + "wait 1\n");
  ASSERT_EQ(Run("--seconds 10 --now 2026-03-03T09:00:00 --script " + offline, dir / "copy"), 0) << Output();
  const int unclaimed = Unit(Dump(dir / "copy"), "PlayerMain").value("coinMagic", 0);
  const std::string day2 = Write("day2.txt", std::string(kOffline) + kSignIn + "press SignInView LqRewardBtn\nwait 1\n");
  ASSERT_EQ(Run("--seconds 14 --now 2026-03-03T09:00:00 --script " + day2), 0) << Output();
  after = Dump();
  EXPECT_EQ(after["signIn"], "2");
  EXPECT_FALSE(Unit(after, "SignInNum").value("isAward", true));
  EXPECT_EQ(Unit(after, "PlayerMain").value("coinMagic", 0) - unclaimed, 5000);
}

// Killed at random moments of a day-2 run that claims the sign-in: the store holds either the
// day unclaimed ("signIn" 1, the cultivation without the day's 5000) or claimed and paid.
TEST_F(ChestSignInRun, AKillAroundTheClaimLeavesTheDayUnclaimedOrClaimedAndPaid) {
  MakePlayer();
  const std::string day1 = Write("day1.txt", std::string("wait 2\n") + kSignIn);
  ASSERT_EQ(Run("--seconds 6 --now 2026-03-02T09:00:05 --script " + day1), 0) << Output();
  const fs::path pristine = dir / "pristine";
  fs::copy(data, pristine, fs::copy_options::recursive);

  const std::string day2 = Write("day2.txt", std::string(kOffline) + kSignIn);
  const std::vector<std::string> args = {"--headless", "--seconds", "20", "--now", "2026-03-03T09:00:00", "--script", day2};
  const auto runOn = [&](const fs::path& folder) {
    std::vector<std::string> a = args;
    a.insert(a.end(), {"--data-dir", folder.string()});
    return a;
  };
  // The claimed state and the run's length, from a run that is not killed.
  const auto started = Clock::now();
  ASSERT_EQ(Run("--seconds 20 --now 2026-03-03T09:00:00 --script " + day2), 0) << Output();
  const double runMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  const int claimedMagic = Unit(Dump(), "PlayerMain").value("coinMagic", 0);
  ASSERT_EQ(Dump()["signIn"], "2");

  constexpr int kKills = 14;
  std::mt19937 random(7);
  int claimed = 0, unclaimed = 0;
  for (int i = 0; i < kKills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    const fs::path folder = dir / ("k" + std::to_string(i));
    fs::copy(pristine, folder, fs::copy_options::recursive);
    const auto delay =
        std::chrono::microseconds(static_cast<long>(std::uniform_real_distribution<>(0.4, 1.0)(random) * runMs * 1000));
    const auto spawned = Clock::now();
    const pid_t pid = apptest::Spawn(runOn(folder));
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
    const auto keys = Dump(folder);
    const json signIn = Unit(keys, "SignInNum");
    const int magic = Unit(keys, "PlayerMain").value("coinMagic", 0);
    const std::string day = keys.count("signIn") ? keys.at("signIn") : "";
    if (day == "2") {
      ++claimed;
      EXPECT_FALSE(signIn.value("isAward", true));
      EXPECT_EQ(magic, claimedMagic) << "claimed and paid once";
    } else {
      ++unclaimed;
      EXPECT_EQ(day, "1");
      EXPECT_LT(magic, claimedMagic) << "the day's reward without its claim";
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  RecordProperty("claimed", claimed);
  RecordProperty("unclaimed", unclaimed);
}

}  // namespace
