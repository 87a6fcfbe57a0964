// The device clock over real starts of the game on one data folder: forward, back, years ahead and
// back again. Each start taps the offline income pop-up's claim when it shows. A span of time away
// is paid at most once however the clock went, the last-online stamp never moves backwards, and
// the sign-in counts every real day once, none refused after a run far ahead.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What one start leaves in the saved data.
struct Saved {
  int64_t coinMagic = -1;
  int64_t coinJade = -1;
  int64_t offlineStamp = -1;  // the skill record's "mOfflineStartTime"
  int signInCounter = -1;     // "continuousLoginNum"
  std::string lastLogin;
};

class ClockRun : public ::testing::Test {
 protected:
  ClockRun() {
    std::string pattern = (fs::temp_directory_path() / "clock-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    data = dir / "data";
    std::ofstream(dir / "claim.txt") << "press LiXianShouYiView m_closeBtn\nwait 1\n";
  }
  ~ClockRun() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // One start at local time `now` that claims the offline pop-up; its exit status (3: no pop-up).
  int Run(const std::string& now) {
    const std::string cmd = std::string(GAME_BINARY) + " --headless --frames 240 --now " + now + " --data-dir " +
                            data.string() + " --script " + (dir / "claim.txt").string() + " >" +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const {
    std::ifstream in(dir / "out.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  Saved Read() {
    std::string error;
    auto store = engine::OpenSqlitePreferences((data / "prefs.sqlite").string(), error);
    EXPECT_TRUE(store) << error;
    Saved s;
    if (!store) return s;
    const json player = json::parse(store->GetString("PlayerMain", "{}"), nullptr, false);
    const json skill = json::parse(store->GetString("PlayerSkill", "{}"), nullptr, false);
    if (player.is_object()) {
      s.coinMagic = player.value("coinMagic", int64_t{-1});
      s.coinJade = player.value("coinJade", int64_t{-1});
    }
    if (skill.is_object()) s.offlineStamp = skill.value("mOfflineStartTime", int64_t{-1});
    s.signInCounter = store->GetInt("continuousLoginNum", -1);
    s.lastLogin = store->GetString("lastLogin", "");
    return s;
  }

  // Past the tutorial, so the lobby shows the offline pop-up; the waiting sign-in reward is taken
  // as its pop-up would, so each new day shows as a new waiting reward.
  void Prepare() {
    std::string error;
    auto store = engine::OpenSqlitePreferences((data / "prefs.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    const std::string player = store->GetString("PlayerMain", "");
    ASSERT_TRUE(store->SetString("PlayerMain",
                                 std::regex_replace(player, std::regex("\"YinDaoNum\":[0-9]+"), "\"YinDaoNum\":35")));
    json signIn = json::parse(store->GetString("SignInNum", "{}"));
    signIn["isAward"] = false;
    ASSERT_TRUE(store->SetString("SignInNum", signIn.dump()));
  }

  fs::path dir, data;
};

// Seconds from one "YYYY-MM-DDTHH:MM:SS" to another.
int64_t SecondsBetween(const std::string& from, const std::string& to) {
  auto parse = [](const std::string& t) {
    std::tm tm{};
    tm.tm_year = std::stoi(t.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(t.substr(5, 2)) - 1;
    tm.tm_mday = std::stoi(t.substr(8, 2));
    tm.tm_hour = std::stoi(t.substr(11, 2));
    tm.tm_min = std::stoi(t.substr(14, 2));
    tm.tm_sec = std::stoi(t.substr(17, 2));
    return static_cast<int64_t>(timegm(&tm));
  };
  return parse(to) - parse(from);
}

TEST_F(ClockRun, EverySpanIsPaidOnceAndNoRealDayIsRefused) {
  struct Start {
    const char* now;
    bool paid;    // the offline pop-up shows and its claim pays
    bool newDay;  // the sign-in counts a day
  };
  const struct {
    const char* what;
    std::vector<Start> starts;
  } sequences[] = {
      {"back, then right again",
       {{"2026-03-01T13:00:00", true, false},
        {"2026-03-01T11:00:00", false, false},
        {"2026-03-01T13:00:20", false, false},
        {"2026-03-01T15:00:00", true, false}}},
      {"years ahead, then the real days",
       {{"2026-03-02T09:00:00", true, true},
        {"2031-06-01T12:00:00", true, true},
        {"2026-03-02T12:00:00", false, false},
        {"2026-03-03T09:00:00", false, true},
        {"2031-06-01T12:30:00", true, false},
        {"2026-03-04T09:00:00", false, true}}},
  };
  for (const auto& sequence : sequences) {
    SCOPED_TRACE(sequence.what);
    std::error_code ec;
    fs::remove_all(data, ec);
    ASSERT_EQ(Run("2026-03-01T10:00:00"), 3) << "a new player has no pop-up\n" << Output();
    Prepare();
    Saved before = Read();
    std::string latest = "2026-03-01T10:00:00";
    for (const Start& s : sequence.starts) {
      SCOPED_TRACE(s.now);
      const int status = Run(s.now);
      ASSERT_EQ(status, s.paid ? 0 : 3) << Output();
      const Saved after = Read();
      if (s.paid) {
        EXPECT_GT(after.coinMagic, before.coinMagic);
        EXPECT_GT(after.coinJade, before.coinJade);
      } else {
        EXPECT_EQ(after.coinMagic, before.coinMagic) << "a span already paid, or no time away, was paid";
        EXPECT_EQ(after.coinJade, before.coinJade);
      }
      // The stamp follows the latest moment any start reached, and stays where it is under a
      // clock behind it.
      const bool ahead = SecondsBetween(latest, s.now) > 0;
      if (ahead) {
        latest = s.now;
        EXPECT_GT(after.offlineStamp, before.offlineStamp);
      } else {
        EXPECT_EQ(after.offlineStamp, before.offlineStamp) << "the stamp moved with a clock behind it";
      }
      EXPECT_EQ(after.signInCounter, before.signInCounter + (s.newDay ? 1 : 0));
      const std::string date(s.now);
      EXPECT_EQ(after.lastLogin, date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2));
      Prepare();
      before = Read();
    }
  }
}

}  // namespace
