/*
 * Checks how DataManager loads a document and hands out its rows: Init takes the text, lookups
 * then return pointers into the tables, and a refused document leaves nothing behind. Tests that
 * load start from tables not yet filled, which matters because an accepted document is final and a
 * second Init does not replace it. Several tests load kSmallDoc; others give Init a broken text, a
 * tiny one of their own or the shipped file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/DataConfig/DataManager.h"
#include "data/DataConfig/RowSchema.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using namespace Framework::DataConfig;

// gtest builds a new fixture object, and with it a new engine, for each test. The tests rely on
// this to begin without tables, since Init keeps the first document it accepted.
class DataManagerTest : public ::testing::Test {
 protected:
  DataManager& dm() { return *DataManager::Instance(); }
  engine::Engine engine;  // the tables are one of its services
};

// Has the odd cases built in: item 1001 appears twice, unknownField is ignored, some fields and
// whole tables are left out, and the chest rows are out of id order with a row of type 1 among
// them. The tests below count on these details.
const char* kSmallDoc = R"({
  "itemList": [
    {"itemId": 1001, "itemName": "灵玉", "itemType": 3, "privateData": [1, 2], "unknownField": 7},
    {"itemId": 1001, "itemName": "第二个", "itemType": 3},
    {"itemId": 2001, "itemType": 8, "privateData": [1001, 10], "attackPhys": 5, "isBag": true}
  ],
  "levelList": [{"lv": "5", "needXiuWei": 500}, {"lv": "6", "needXiuWei": 600, "upgradeTime": 0}],
  "tiaoxiList": [{"neigongupId": 101, "type": 1}, {"neigongupId": 102, "type": 1, "needVideo": 0}],
  "wizardList": [
    {"wizardId": 100102, "type": 10, "moveSpeed": 10},
    {"wizardId": 1001, "type": 1, "moveSpeed": 500},
    {"wizardId": 100202, "type": 10, "moveSpeed": 20},
    {"wizardId": 100101, "type": 10, "moveSpeed": 10}
  ],
  "coefList": [{"coefId": "Role_Strength", "param2": 300000, "param5": []}]
})";

TEST_F(DataManagerTest, LookupsReturnFirstRowInDocumentOrderOrNull) {
  ASSERT_TRUE(dm().Init(kSmallDoc));
  EXPECT_TRUE(dm().IsInit());
  ASSERT_NE(dm().GetItemById(1001), nullptr);
  EXPECT_EQ(dm().GetItemById(1001)->itemName, "灵玉");
  EXPECT_EQ(dm().GetItemById(9999), nullptr);
  ASSERT_NE(dm().GetLevelById("5"), nullptr);
  EXPECT_EQ(dm().GetLevelById("5")->needXiuWei, 500);
  // Levels are keyed by text and matched exactly, so "05" and " 5" do not find "5", although all
  // three read as the same number.
  EXPECT_EQ(dm().GetLevelById("05"), nullptr);
  EXPECT_EQ(dm().GetLevelById(" 5"), nullptr);
  ASSERT_NE(dm().GetCoefById("Role_Strength"), nullptr);
  EXPECT_EQ(dm().GetCoefById("Role_Strength")->param2, 300000);
  EXPECT_EQ(dm().GetCoefById("role_strength"), nullptr);
  // Tables absent from the document are empty.
  EXPECT_TRUE(dm().skillList().empty());
  EXPECT_EQ(dm().GetSkillById(11001), nullptr);
  EXPECT_EQ(dm().GetTowerById(10111), nullptr);
  EXPECT_EQ(dm().GetDropById(1), nullptr);
  EXPECT_EQ(dm().GetBuffById(1), nullptr);
  EXPECT_EQ(dm().GetQuestById(1), nullptr);
  EXPECT_EQ(dm().GetEquipUpById(10000), nullptr);
}

TEST_F(DataManagerTest, MissingFieldsKeepDefaultsAndNeedVideoDefaultsToOne) {
  ASSERT_TRUE(dm().Init(kSmallDoc));
  const CsvItem* pack = dm().GetItemById(2001);
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->attackPhys, 5);
  EXPECT_EQ(pack->hpTop, 0);
  EXPECT_TRUE(pack->isBag);
  EXPECT_FALSE(pack->isSelect);
  EXPECT_EQ(pack->itemName, "");
  EXPECT_EQ(pack->privateData, (std::vector<int>{1001, 10}));
  ASSERT_NE(dm().GetTiaoXiById(101), nullptr);
  EXPECT_EQ(dm().GetTiaoXiById(101)->needVideo, 1);
  EXPECT_EQ(dm().GetTiaoXiById(102)->needVideo, 0);
  EXPECT_EQ(CsvTiaoXi{}.needVideo, 1);
}

TEST_F(DataManagerTest, SecondInitKeepsTheFirstDocument) {
  ASSERT_TRUE(dm().Init(kSmallDoc));
  // The second call returns true but its document is ignored: item 1001 keeps its name, and 2001,
  // absent from the new text, is still there.
  EXPECT_TRUE(dm().Init(R"({"itemList": [{"itemId": 1001, "itemName": "别的"}]})"));
  EXPECT_EQ(dm().GetItemById(1001)->itemName, "灵玉");
  EXPECT_NE(dm().GetItemById(2001), nullptr);
}

TEST_F(DataManagerTest, ChestsAreGroupedByBandInDocumentOrder) {
  ASSERT_TRUE(dm().Init(kSmallDoc));
  auto bands = dm().GetBaoXiangWizard();
  ASSERT_EQ(bands.size(), 2u);
  ASSERT_EQ(bands[10].size(), 2u);
  // 100102 stands before 100101 in the document and must stay first; sorting by id would swap
  // them.
  EXPECT_EQ(bands[10][0]->wizardId, 100102);
  EXPECT_EQ(bands[10][1]->wizardId, 100101);
  ASSERT_EQ(bands[20].size(), 1u);
  // count() only looks, whereas bands[500] would add an empty band.
  EXPECT_EQ(bands.count(500), 0u);  // the lead row is no chest
}

TEST_F(DataManagerTest, CloneIsAPrivateDeepCopy) {
  ASSERT_TRUE(dm().Init(kSmallDoc));
  const CsvItem& row = *dm().GetItemById(1001);
  CsvItem copy = row.Clone();
  copy.currentItemNum = 42;
  copy.privateData.push_back(99);
  copy.itemName = "改名";
  EXPECT_EQ(row.currentItemNum, 0);
  EXPECT_EQ(row.privateData, (std::vector<int>{1, 2}));
  EXPECT_EQ(row.itemName, "灵玉");
  EXPECT_EQ(copy.privateData, (std::vector<int>{1, 2, 99}));
}

TEST_F(DataManagerTest, RowTextListsBaseFieldsFirstAndReadsBack) {
  CsvSkill skill;
  skill.attackFir = 30;
  skill.skillId = 21001;
  skill.typeSkillProp = {800, 250};
  skill.nameSkill = "烈焰符";
  const std::string text = skill.ToString();
  auto json = nlohmann::json::parse(text);
  // The order is checked in the text, because nlohmann::json sorts object keys and the parsed
  // value no longer shows how they were written.
  EXPECT_EQ(text.rfind("{\"defenPhys\"", 0), 0u) << text;
  EXPECT_LT(text.find("\"attackSpeed\""), text.find("\"skillId\""));
  CsvSkill back;
  ASSERT_TRUE(FromJson(json, back));
  EXPECT_EQ(back.attackFir, 30);
  EXPECT_EQ(back.skillId, 21001);
  EXPECT_EQ(back.typeSkillProp, skill.typeSkillProp);
  EXPECT_EQ(back.nameSkill, "烈焰符");
  // A bare block gives only the twenty attributes.
  auto block = nlohmann::json::parse(static_cast<const BasicAttribute&>(skill).BasicAttribute::ToString());
  // The qualified call runs the base version even on a CsvSkill, so the skill's own fields, such
  // as skillId, are left out.
  EXPECT_EQ(block.size(), 20u);
  EXPECT_EQ(block["attackFir"], 30);
}

struct BrokenDoc {
  const char* name;
  const char* text;
  const char* mentions;  // the log must name the fault
};
void PrintTo(const BrokenDoc& d, std::ostream* os) { *os << d.name; }

class BrokenDocumentTest : public DataManagerTest, public ::testing::WithParamInterface<BrokenDoc> {};

TEST_P(BrokenDocumentTest, IsRefusedWithAClearErrorAndLeavesNoTables) {
  // The capture has to exist before Init runs, or the error would be logged without being seen
  // here.
  engine::LogCapture log;
  EXPECT_FALSE(dm().Init(GetParam().text));
  EXPECT_FALSE(dm().IsInit());
  // Nothing of a partly good document may remain: in RowNotObject the first item is valid, yet it
  // must not show up here.
  EXPECT_TRUE(dm().itemList().empty());
  EXPECT_TRUE(dm().towerList().empty());
  EXPECT_TRUE(log.ContainsError(GetParam().mentions)) << "log did not mention " << GetParam().mentions;
  // A later good document is still accepted.
  EXPECT_TRUE(dm().Init(kSmallDoc));
  EXPECT_TRUE(dm().IsInit());
}

// The expected text is a part of the logged error, often the place of the fault: the table, the
// row's key in brackets, then the field. Without a usable key the row shows as # and its index, as
// in levelList[#0].lv.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDocumentTest,
    ::testing::Values(
        BrokenDoc{"NotJson", R"({"itemList": [ {"itemId": 1 )", "not valid JSON"},
        BrokenDoc{"Empty", "", "not valid JSON"},
        BrokenDoc{"NumberBeyondDouble", R"({"dropList": [{"dropId": 1, "count": 1e400}]})", "number overflow"},
        BrokenDoc{"TopLevelArray", R"([{"itemList": []}])", "must be a JSON object"},
        BrokenDoc{"TableNotArray", R"({"towerList": {"towerId": 1}})", "towerList"},
        BrokenDoc{"RowNotObject", R"({"itemList": [{"itemId": 1}, 5]})", "itemList[#1]"},
        BrokenDoc{"TextInIntField", R"({"towerList": [{"towerId": 10111, "nextTower": "10112"}]})",
                  "towerList[10111].nextTower"},
        BrokenDoc{"FloatInIntField", R"({"skillList": [{"skillId": 11001, "cdSkill": 1.5}]})",
                  "skillList[11001].cdSkill"},
        BrokenDoc{"IntTooLarge", R"({"dropList": [{"dropId": 1, "count": 3000000000}]})", "dropList[1].count"},
        BrokenDoc{"TextInList", R"({"wizardList": [{"wizardId": 1001, "skillList": [10001, "x"]}]})",
                  "wizardList[1001].skillList"},
        BrokenDoc{"IntForBool", R"({"itemList": [{"itemId": 1001, "isBag": 1}]})", "itemList[1001].isBag"},
        BrokenDoc{"NumberForTextKey", R"({"levelList": [{"lv": 5}]})", "levelList[#0].lv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataManagerTest, NullFieldsCountAsAbsent) {
  ASSERT_TRUE(dm().Init(R"({"tiaoxiList": [{"neigongupId": 7, "needVideo": null, "skillName": null}]})"));
  // 1 is the field's default, so the null was skipped and not turned into 0.
  EXPECT_EQ(dm().GetTiaoXiById(7)->needVideo, 1);
}

TEST_F(DataManagerTest, ShippedConfigurationLoads) {
  std::ifstream file(GAME_ASSET_DIR "/Csv/csv.json", std::ios::binary);
  ASSERT_TRUE(file) << "shipped configuration missing";
  std::stringstream text;
  text << file.rdbuf();
  ASSERT_TRUE(dm().Init(text.str()));
  // Rows the code looks up by fixed id or by rule.
  EXPECT_NE(dm().GetItemById(1000), nullptr);
  ASSERT_NE(dm().GetSkillById(11001), nullptr);
  EXPECT_GT(dm().GetSkillById(11001)->intervalTime, 0);
  ASSERT_NE(dm().GetWizardById(4200), nullptr);
  EXPECT_EQ(dm().GetWizardById(4200)->type, 4);
  ASSERT_NE(dm().GetLevelById("200"), nullptr);
  // The chest rows carry twenty different moveSpeed values; adding or removing a band in the
  // configuration means changing this number.
  EXPECT_EQ(dm().GetBaoXiangWizard().size(), 20u);
  ASSERT_FALSE(dm().towerList().empty());
  // Position counts here, not id: the first row of the document has to be section 1, group 1, so
  // the table cannot be reordered freely.
  EXPECT_EQ(dm().towerList().front().section, 1);
  EXPECT_EQ(dm().towerList().front().groupTower, 1);
  for (int id : {30005, 30056, 30101, 40001}) EXPECT_NE(dm().GetTowerById(id), nullptr) << id;
}

}  // namespace
