// The offline income over real starts of the game: a data folder left three hours ago starts
// with the offline pop-up, a scripted tap on its claim pays once, and a start right after pays
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kClaim = "Start/UIRoot/LoadCanvas/Load/LiXianShouYiView/Image/Claim";

class OfflineRunTest : public ::testing::Test {
 protected:
  OfflineRunTest() {
    std::string pattern = (fs::temp_directory_path() / "offline-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
  }
  ~OfflineRunTest() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  int Run(const std::string& args) {
    const std::string cmd = std::string(GAME_BINARY) + " --data-dir " + dir.string() + " " + args + " >" +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A figure of the saved player record, from --dump-save.
  long Saved(const std::string& field) {
    EXPECT_EQ(Run("--dump-save"), 0);
    std::smatch m;
    const std::string dump = Read("out.txt");
    if (!std::regex_search(dump, m, std::regex("\"" + field + "\":(-?[0-9]+)"))) return -1;
    return std::stol(m[1]);
  }
  // A start for 240 frames at `now`, tapping the claim at frame 80; answers the trace.
  std::string Start(const std::string& now) {
    EXPECT_EQ(Run("--headless --frames 240 --now " + now + " --trace " + (dir / "trace.jsonl").string() +
                  " --press " + kClaim + "@80"),
              0);
    return Read("trace.jsonl");
  }
  fs::path dir;
};

TEST_F(OfflineRunTest, AClaimAfterThreeHoursAwayPaysOnceAndARestartPaysNothing) {
  // A first session at 10:00 makes the save; the player is past the tutorial.
  ASSERT_EQ(Run("--headless --frames 300 --now 2024-03-01T10:00:00"), 0);
  {
    std::string error;
    auto store = engine::OpenSqlitePreferences((dir / "prefs.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    std::string player = store->GetString("PlayerMain", "");
    player = std::regex_replace(player, std::regex("\"YinDaoNum\":[0-9]+"), "\"YinDaoNum\":35");
    ASSERT_TRUE(store->SetString("PlayerMain", player));
  }
  const long jade = Saved("coinJade"), magic = Saved("coinMagic");
  ASSERT_EQ(jade, 0);

  const std::string first = Start("2024-03-01T13:00:05");
  EXPECT_NE(first.find("\"UIName\":\"LiXianShouYiView\""), std::string::npos);
  EXPECT_NE(first.find("\"UIName\":\"GongXiHuodeView\""), std::string::npos);
  const long paidJade = Saved("coinJade") - jade, paidMagic = Saved("coinMagic") - magic;
  EXPECT_GT(paidJade, 0);
  EXPECT_GT(paidMagic, 0);

  const std::string second = Start("2024-03-01T13:00:20");
  EXPECT_EQ(second.find("LiXianShouYiView"), std::string::npos);
  EXPECT_EQ(Saved("coinJade"), jade + paidJade);
  EXPECT_EQ(Saved("coinMagic"), magic + paidMagic);
}

}  // namespace
