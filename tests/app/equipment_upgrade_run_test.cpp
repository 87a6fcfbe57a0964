// Whole runs of the game driven by `--script` through the character screen's enhancement and
// re-roll tabs, on a player past the tutorial at level 20 with every equipment tab open, 2,000
// jade and a weapon worn. The save dump after each run shows what landed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test builds a new save, plays one scripted headless run over it and compares the dumped
// save with the expected numbers. MakePlayer first lets the game create its own store and then
// edits that store directly, so it must come before the scripted Run, and Dump starts the binary
// once more to read what was persisted. The processes share only the `data` folder and the script,
// trace and output files beside it.
constexpr const char* kOpenTab = "wait 2\npress MainBottomView m_toggleList[1]\nwait 1\npress PlayerView m_toggleList[%d]\nwait 1\n";

// Puts the tab index in place of the two characters `%d`, so OpenTab(4) presses `PlayerView
// m_toggleList[4]`. The placeholder has to stay in the template: without it `replace` gets `npos`
// and throws.
std::string OpenTab(int tab) {
  std::string s = kOpenTab;
  s.replace(s.find("%d"), 2, std::to_string(tab));
  return s;
}

class EquipmentUpgradeRun : public ::testing::Test {
 protected:
  EquipmentUpgradeRun() {
    std::string pattern = (fs::temp_directory_path() / "equip-run-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, hence the mutable buffer that becomes
    // `dir` only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    data = dir / "data";
  }
  ~EquipmentUpgradeRun() override {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the whole test program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed to the binary.
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  // Returns the exit code, or -1 when the command did not exit normally. Each call overwrites
  // out.txt, so Output() shows the latest run only.
  int Run(const std::string& args) {
    const std::string cmd = std::string(GAME_BINARY) + " --headless --data-dir " + data.string() + " " + args + " >" +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const fs::path& file) const {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Output() const { return Read(dir / "out.txt"); }
  // Reads lines of key, tab and JSON; stderr is dropped so that log text cannot mix with them. The
  // check inside is an EXPECT because ASSERT needs a void function.
  std::map<std::string, json> Dump() {
    const fs::path out = dir / "dump.txt";
    const std::string cmd = std::string(GAME_BINARY) + " --dump-save --data-dir " + data.string() + " >" + out.string() + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "the store does not open";
    std::map<std::string, json> keys;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) keys[line.substr(0, tab)] = json::parse(line.substr(tab + 1), nullptr, false);
    }
    return keys;
  }
  // The first weapon row of the shipped configuration, of quality 3 or less and level 1.
  static json Weapon() {
    std::ifstream in(std::string(GAME_ASSET_DIR) + "/Csv/csv.json");
    const json cfg = json::parse(in, nullptr, false);
    // The defaults make a row that lacks one of the fields fail the test: a missing quality counts
    // as 9, above the limit of 3.
    for (const auto& item : cfg["itemList"])
      if (item.value("itemType", 0) == 10 && item.value("itemQuality", 9) <= 3 && item.value("itemLv", 0) == 1) return item;
    // A null result is caught by the is_object check in MakePlayer.
    return json();
  }

  // A new player moved past the tutorial to level 20 and progress 10251, holding 2,000 jade and
  // wearing a weapon.
  void MakePlayer() {
    ASSERT_EQ(Run("--frames 120 --now 2026-03-02T09:00:00"), 0) << Output();
    std::string error;
    auto store = engine::OpenSqlitePreferences((data / "prefs.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    // The records are parsed, changed and written back whole, so the fields not named here keep
    // what the game gave them.
    json player = json::parse(store->GetString("PlayerMain", ""), nullptr, false);
    ASSERT_TRUE(player.is_object());
    player["YinDaoNum"] = 100;
    player["lvPlayer"] = 20;
    player["coinJade"] = 2000;
    ASSERT_TRUE(store->SetString("PlayerMain", player.dump()));
    json worn = json::parse(store->GetString("PlayerEquip", ""), nullptr, false);
    ASSERT_TRUE(worn.is_object());
    weapon = Weapon();
    ASSERT_TRUE(weapon.is_object());
    worn["m_playerEquiptList"][0] = weapon;
    ASSERT_TRUE(store->SetString("PlayerEquip", worn.dump()));
    ASSERT_TRUE(store->SetInt("local_save_game_level", 10251));
  }

  fs::path dir, data;
  json weapon;
};

TEST_F(EquipmentUpgradeRun, TheSeveralLevelsButtonBuysTenLevelsForTheirSum) {
  MakePlayer();
  // The waits add up to 5, inside the 8 seconds of the run.
  const std::string script = Write("enhance.txt", OpenTab(2) + "press EquiptQianHuaView m_btnList[1]\nwait 1\n");
  const std::string trace = (dir / "trace.jsonl").string();
  ASSERT_EQ(Run("--seconds 8 --now 2026-03-02T09:00:05 --trace " + trace + " --script " + script), 0) << Output();
  EXPECT_NE(Read(trace).find("\"sound\":\"assets/main/audio/zhangbeiqianghua\""), std::string::npos);
  auto after = Dump();
  EXPECT_EQ(after["PlayerEquipComp"].value("qianghuaWuQi", -1), 10);
  // The level must show in both records, the component's and the worn equipment's.
  EXPECT_EQ(after["PlayerEquip"].value("QiangHuaLv", -1), 10);
  // Levels 1 to 10 cost 15, 20, ... 60.
  EXPECT_EQ(after["PlayerMain"].value("coinJade", -1), 2000 - 375);
  // The quest counts levels, not presses: one press gives 10.
  EXPECT_EQ(after["MainQuest"].value("wuqi_qhNum", -1), 10);
}

TEST_F(EquipmentUpgradeRun, AReRollByVideoIsCountedAndStoredOnlyBySaving) {
  struct Case {
    const char* what;
    const char* outcome;
    bool save;
    // `rolls` is the value expected in all four counters; saving does not change it.
    int rolls;
  };
  const Case cases[] = {{"watched and saved", "reward", true, 1},
                        {"watched, not saved", "reward", false, 1},
                        {"closed early", "close", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // The cases share one fixture, so the store is wiped to start each one's counters afresh.
    fs::remove_all(data, ec);
    MakePlayer();
    const json before = Dump()["PlayerEquipComp"]["csvWuQi"];
    // The wait of 4 leaves room for the video, set below to load in 0.2 and play for 0.5.
    std::string text = OpenTab(4) + "press EquiptXiLianView m_btnList[0]\nwait 4\n";
    if (c.save) text += "press EquiptXiLianView m_btnList[1]\nwait 1\n";
    const std::string script = Write("reroll.txt", text);
    ASSERT_EQ(Run("--seconds 12 --seed 7 --now 2026-03-02T09:00:05 --ads outcome=" + std::string(c.outcome) +
                  ",ready=1,play=0.5,load=0.2 --script " + script),
              0)
        << Output();
    auto after = Dump();
    // The default of -1 tells a missing field from a stored zero, which the case closed early
    // expects.
    EXPECT_EQ(after["PlayerEquip"].value("XiLianNum", -1), c.rolls);
    EXPECT_EQ(after["PlayerEquipComp"].value("xilianWuQi", -1), c.rolls);
    EXPECT_EQ(after["MainQuest"].value("wuqi_xlNum", -1), c.rolls);
    EXPECT_EQ(after["PlacementUMInfoEntity"].value("BaptizeEquipment", -1), c.rolls) << "counted under its purpose";
    const json flags = after["PlayerEquipComp"]["csvWuQi"];
    // Only the first case goes on to the pool check; the other two must leave the flags as they
    // were before the run.
    if (!c.save || c.rolls == 0) {
      EXPECT_EQ(flags, before) << "nothing is stored without a save";
      continue;
    }
    // The saved set is drawn from the weapon's pool: only attributes its pool row holds.
    std::ifstream in(std::string(GAME_ASSET_DIR) + "/Csv/csv.json");
    const json cfg = json::parse(in, nullptr, false);
    json pool;
    for (const auto& row : cfg["equipupList"])
      if (row.value("equipupId", 0) == 20001) pool = row;
    ASSERT_TRUE(pool.is_object());
    for (const auto& [name, on] : flags.items())
      if (on.is_boolean() && on.get<bool>()) {
        // An attribute the pool row lacks reads as 0 and fails here.
        EXPECT_GT(pool.value(name, 0), 0) << name;
      }
  }
}

}  // namespace
