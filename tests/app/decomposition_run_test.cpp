// Decomposition over a real run of the game, played by a script through the bag tab: three
// pieces of the bag, the decompose button pressed twice in two frames, the reward pop-up closed.
// The store then holds the bag without them, the jade raised by their sum once and the lifetime
// count at 3; the run tells the success once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Weapons of the shipped item table: the worn one (quality 3, level 20) and three of quality 1
// to 3 in the bag, worth 5, 11 and 16 jade.
json Piece(int id, int quality, int level, int jade) {
  return {{"itemId", id}, {"itemType", 10}, {"itemQuality", quality}, {"itemLv", level}, {"decompose", jade},
          {"currentItemNum", 1}, {"maxItemNum", 1}, {"iconName", "item_" + std::to_string(id)}};
}

class DecompositionRun : public ::testing::Test {
 protected:
  DecompositionRun() {
    std::string pattern = (fs::temp_directory_path() / "decomposition-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    data = dir / "data";
  }
  ~DecompositionRun() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  std::string Read(const fs::path& path) const {
    std::ifstream in(path);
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
  // A player past the tutorial at level 20 with 2,000 jade, far enough for every tab.
  void Player() {
    ASSERT_EQ(Run("--headless --frames 120"), 0) << Read(dir / "out.txt");
    std::string error;
    auto store = engine::OpenSqlitePreferences((data / "prefs.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    json player = json::parse(store->GetString("PlayerMain", "{}"));
    player["YinDaoNum"] = 100;
    player["lvPlayer"] = 20;
    player["coinJade"] = 2000;
    json worn = json::parse(store->GetString("PlayerEquip", "{}"));
    worn["m_playerEquiptList"][0] = Piece(100203, 3, 20, 45);
    json bag = json::parse(store->GetString("PlayerBag", "{}"));
    bag["m_allItemList"] = json::array({Piece(100011, 1, 1, 5), Piece(100012, 2, 1, 11), Piece(100013, 3, 1, 16)});
    ASSERT_TRUE(store->SetString("PlayerMain", player.dump()));
    ASSERT_TRUE(store->SetString("PlayerEquip", worn.dump()));
    ASSERT_TRUE(store->SetString("PlayerBag", bag.dump()));
    ASSERT_TRUE(store->SetInt("local_save_game_level", 10251));
  }
  json Stored(const char* key) {
    std::string error;
    auto store = engine::OpenSqlitePreferences((data / "prefs.sqlite").string(), error);
    return store ? json::parse(store->GetString(key, "{}")) : json::object();
  }
  fs::path dir, data;
};

TEST_F(DecompositionRun, TwoPressesDecomposeThePiecesOnceForTheirJade) {
  Player();
  const std::string script = Write("decompose.txt",
                                   "wait 1\n"
                                   "press MainBottomView m_toggleList[1]\nwait 1\n"
                                   "press PlayerView m_toggleList[1]\nwait 1\n"
                                   "press PlayerEquiptView m_ButtonList[1]\nwait 1\n"
                                   "press EquiptFenjieView m_fenjieBtn\n"
                                   "press EquiptFenjieView m_fenjieBtn\nwait 1.5\n"
                                   "press GongXiHuodeView m_confirmBtn\nwait 2\n");
  const fs::path trace = dir / "trace.jsonl";
  ASSERT_EQ(Run("--headless --seconds 12 --script " + script + " --trace " + trace.string()), 0) << Read(dir / "out.txt");
  EXPECT_NE(Read(dir / "out.txt").find("script: every step done"), std::string::npos) << Read(dir / "out.txt");

  const json player = Stored("PlayerMain");
  const json bag = Stored("PlayerBag");
  EXPECT_EQ(player.value("coinJade", -1), 2000 + 5 + 11 + 16);
  EXPECT_TRUE(bag["m_allItemList"].empty()) << bag.dump();
  EXPECT_EQ(bag.value("maxDecompositionEquipment", -1), 3);
  EXPECT_EQ(Stored("PlayerEquip")["m_playerEquiptList"][0].value("itemId", 0), 100203) << "the worn weapon stays";

  int successes = 0, decompositions = 0;
  std::istringstream lines(Read(trace));
  for (std::string line; std::getline(lines, line);) {
    const json e = json::parse(line, nullptr, false);
    if (!e.is_object() || !e.contains("event")) continue;
    if (e["event"] == "Player_DecomposeItem") ++decompositions;
    if (e["event"] == "Lobby_SystemTips" && e["payload"].value("tipsValue", "").rfind("分解成功，共获得灵玉", 0) == 0) {
      ++successes;
      EXPECT_EQ(e["payload"].value("tipsValue", ""), "分解成功，共获得灵玉32");
    }
  }
  EXPECT_EQ(successes, 1);
  EXPECT_GE(decompositions, 1);
}

}  // namespace
