/*
 * Checks that the shipped tables pass the validator and that damage to them is reported at the
 * right table, row and field. Shipped reads the file once; each BrokenCase edits its own copy,
 * CheckTables runs over that copy, and the test looks for one problem that meets all of the case's
 * expectations. The cases name rows by their shipped ids, so a change to the shipped configuration
 * can break a case here with no change in the validator. The tests before them start from a path
 * or a text instead of tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "data/DataConfig/ConfigValidator.h"

namespace {

using namespace Framework::DataConfig;

const std::string kShipped = GAME_ASSET_DIR "/Csv/csv.json";

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ConfigValidatorTest, ShippedConfigurationIsClean) {
  std::ostringstream out;
  const int status = RunCheckConfig(kShipped, out);
  // The report goes to a string stream, so a failure prints the problems found and not just the
  // status.
  EXPECT_EQ(status, 0) << out.str();
  EXPECT_NE(out.str().find("clean"), std::string::npos);
}

TEST(ConfigValidatorTest, UnreadableFileAndBrokenTextAreReported) {
  std::ostringstream out;
  // Status 2 sets a file that could not be read apart from the 0 of a pass.
  EXPECT_EQ(RunCheckConfig("/nonexistent/csv.json", out), 2);
  EXPECT_NE(out.str().find("cannot be read"), std::string::npos);

  // Check takes the text itself, not a path. Text that is not JSON must stop at one document
  // problem, without a further line for each table it failed to supply.
  auto problems = ConfigValidator::Check("{ not json");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].ToLine().rfind("document: not valid JSON", 0), 0u) << problems[0].ToLine();

  // An empty object: every table is reported missing, by name.
  problems = ConfigValidator::Check("{}");
  // The twelve names are written out, so a table added to ConfigTables has to be added here by
  // hand.
  for (const char* table : {"storyList", "dropList", "levelList", "coefList", "itemList", "questList", "wizardList",
                            "towerList", "skillList", "equipupList", "tiaoxiList", "buffList"}) {
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const ConfigProblem& p) {
      return p.table == table && p.message.find("missing or empty") != std::string::npos;
    })) << table;
  }
}

// The shipped tables, read once; each case breaks one rule in a copy.
const ConfigTables& Shipped() {
  // Built by the lambda on the first call and then kept, so the file is read and parsed once for
  // all cases in the process. It is const because the cases share it: an edit made here would
  // carry over into the cases that follow.
  static const ConfigTables tables = [] {
    ConfigTables t;
    std::vector<ConfigProblem> problems;
    ConfigReader::Read(ReadFile(kShipped), t, problems);
    return t;
  }();
  return tables;
}

// Returns a reference into the vector, so a case can edit the row in place; the reference must not
// be used after rows are added or erased. A missing row throws instead of giving back end(), and
// ASSERT_NO_THROW in the test turns that into a failure of the one case.
template <class Row, class Pred>
Row& Find(std::vector<Row>& rows, Pred pred) {
  auto it = std::find_if(rows.begin(), rows.end(), pred);
  if (it == rows.end()) throw std::runtime_error("fixture row missing");
  return *it;
}
CsvTower& Tower(ConfigTables& t, int id) { return Find(t.towerList, [&](const CsvTower& r) { return r.towerId == id; }); }
CsvSkill& Skill(ConfigTables& t, int id) { return Find(t.skillList, [&](const CsvSkill& r) { return r.skillId == id; }); }
CsvCoef& Coef(ConfigTables& t, const char* id) { return Find(t.coefList, [&](const CsvCoef& r) { return r.coefId == id; }); }

struct BrokenCase {
  const char* name;
  std::function<void(ConfigTables&)> breakIt;
  const char* table;
  // The id as text, as it stands after the edit. Empty when the fault belongs to no row, such as a
  // track or a sign-in day that is missing.
  const char* rowId;
  // Empty when the problem concerns the row as a whole, as with a missing level row.
  const char* field;
  const char* says;
};
// Test listings show the case's name rather than its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenConfigTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenConfigTest, IsCaughtWithTableRowAndField) {
  const BrokenCase& c = GetParam();
  ConfigTables tables = Shipped();
  ASSERT_NO_THROW(c.breakIt(tables));
  const auto problems = ConfigValidator::CheckTables(tables);
  // All four parts must match within one problem; the right table in one and the right message in
  // another do not count. Further problems are allowed, because a single edit can break several
  // rules.
  const bool found = std::any_of(problems.begin(), problems.end(), [&](const ConfigProblem& p) {
    return p.table == c.table && p.rowId == c.rowId && p.field == c.field && p.message.find(c.says) != std::string::npos;
  });
  std::string all;
  for (const auto& p : problems) all += p.ToLine() + "\n";
  EXPECT_TRUE(found) << "expected " << c.table << "[" << c.rowId << "]." << c.field << " saying '" << c.says
                     << "', got:\n" << all;
}

// Some values need working out. SkillBuffMissing edits skill 50101 * 10 + 2, which is 501012.
// ReservedTowerId renames row 30001, so the report is expected at row 3. LevelBeyondInt uses
// 4294967301, which is 2^32 + 5 and would become 5 if cut to 32 bits, so the check must not accept
// a wrapped value. DuplicateItem appends a copy of the second item, after which id 1001 is there
// twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenConfigTest,
    ::testing::Values(
        BrokenCase{"NextLevelMissing", [](ConfigTables& t) { Tower(t, 10111).nextTower = 10119; },
                   "towerList", "10111", "nextTower", "does not exist"},
        BrokenCase{"GroupEndNamesNothing", [](ConfigTables& t) { Tower(t, 10112).towerLv = 99999; },
                   "towerList", "10112", "towerLv", "must name"},
        BrokenCase{"ReservedTowerId", [](ConfigTables& t) { Tower(t, 30001).towerId = 3; },
                   "towerList", "3", "towerId", "ids 2 to 5"},
        BrokenCase{"OddEnemyList", [](ConfigTables& t) { Tower(t, 10121).mosterList.push_back(70101); },
                   "towerList", "10121", "mosterList", "odd length"},
        BrokenCase{"BatchesDoNotAddUp", [](ConfigTables& t) { Tower(t, 10121).batchList[0] += 1; },
                   "towerList", "10121", "batchList", "add up"},
        BrokenCase{"GuardWavesMismatch", [](ConfigTables& t) { Tower(t, 30056).birthType.pop_back(); },
                   "towerList", "30056", "birthType", "one value per batch"},
        BrokenCase{"DungeonWithGroup", [](ConfigTables& t) { Tower(t, 40003).groupTower = 3; },
                   "towerList", "40003", "groupTower", "stage counts"},
        BrokenCase{"TrialWithTheTombsGroup", [](ConfigTables& t) { Tower(t, 30002).groupTower = Tower(t, 30101).groupTower; },
                   "towerList", "30002", "groupTower", "stage counts"},
        BrokenCase{"MainLineInTheTombsGroup",
                   [](ConfigTables& t) {
                     // The rows of type 5 are moved together, so they still share one group with
                     // each other. What remains to report is the clash over group 1, expected at
                     // 10111.
                     for (CsvTower& r : t.towerList)
                       if (r.towerType == 5) r.groupTower = 1;
                   },
                   "towerList", "10111", "groupTower", "belongs to the tomb"},
        BrokenCase{"TombGroupOverTwoMaps", [](ConfigTables& t) { Tower(t, 30105).towerName = 201; },
                   "towerList", "30105", "towerName", "one map"},
        BrokenCase{"FirstRowNotChapterOne", [](ConfigTables& t) { std::swap(t.towerList[0], t.towerList[5]); },
                   "towerList", "10131", "",
                   "chapter 1, group 1"},
        BrokenCase{"TutorialLevelWithoutWarning",
                   [](ConfigTables& t) {
                     // Every skill loses its warning time, so it does not matter which of them the
                     // level's enemies use. The report is expected at level 10112, not at a skill.
                     for (auto& s : t.skillList) s.warningTime = 0;
                   },
                   "towerList", "10112", "mosterList", "warning"},
        BrokenCase{"StoryMissing", [](ConfigTables& t) { Tower(t, 10111).startStory = 77; },
                   "towerList", "10111", "startStory", "does not exist"},
        BrokenCase{"SkillChainLoops", [](ConfigTables& t) { Skill(t, 11005).nextID = 11001; },
                   "skillList", "11005", "nextID", "loops"},
        BrokenCase{"ShapeParametersShort", [](ConfigTables& t) { Skill(t, 21001).typeSkillProp = {300}; },
                   "skillList", "21001", "typeSkillProp", "reads 2 values"},
        BrokenCase{"SkillBuffMissing", [](ConfigTables& t) { Skill(t, 50101 * 10 + 2).buffId = 999; },
                   "skillList", "501012", "buffId", "does not exist"},
        BrokenCase{"BreakthroughWithoutWait", [](ConfigTables& t) { Skill(t, 13020).upgradeTime = 0; },
                   "skillList", "13020", "upgradeTime", "tenth level"},
        BrokenCase{"UnlockSkillRowMissing", [](ConfigTables& t) { Skill(t, 12010).skillId = 12999; },
                   "skillList", "12010", "", "feature unlock"},
        BrokenCase{"LeadSlotSkillWrong", [](ConfigTables& t) {
                     // back() is the last slot. With 21001 in it, the message has to give both the
                     // slot number, 3, and the skill that belongs there, 24001.
                     Find(t.wizardList, [](const CsvWizard& w) { return w.wizardId == 2001; }).skillList.back() = 21001;
                   },
                   "wizardList", "2001", "skillList", "slot 3 must be skill 24001"},
        BrokenCase{"BandWithTwoChests", [](ConfigTables& t) {
                     auto& rows = t.wizardList;
                     // The erased row cannot carry the report, so it is expected at chest 100301
                     // under moveSpeed, the field that sets the band. The message gives the number
                     // of chests wanted, 3.
                     rows.erase(std::find_if(rows.begin(), rows.end(), [](const CsvWizard& w) { return w.wizardId == 100302; }));
                   },
                   "wizardList", "100301", "moveSpeed", "needs 3"},
        BrokenCase{"EnemyDropMissing", [](ConfigTables& t) {
                     // The id is added at the end and the drops already listed stay, so the
                     // message has to name 4242 itself.
                     Find(t.wizardList, [](const CsvWizard& w) { return w.wizardId == 70101; }).dorpId.push_back(4242);
                   },
                   "wizardList", "70101", "dorpId", "4242"},
        BrokenCase{"DropArgsEven", [](ConfigTables& t) { t.dropList[0].probArgs.push_back(1); },
                   "dropList", "1011",
                   "probArgs", "odd length"},
        BrokenCase{"RefusedCurrencyId", [](ConfigTables& t) { t.itemList.back().itemId = 1004; },
                   "itemList", "1004", "itemId", "refused"},
        BrokenCase{"QiPillWithoutExperience", [](ConfigTables& t) {
                     Find(t.itemList, [](const CsvItem& i) { return i.itemId == 1008; }).privateData.clear();
                   },
                   "itemList", "1008", "privateData", "experience per pill"},
        BrokenCase{"PackTargetMissing", [](ConfigTables& t) {
                     Find(t.itemList, [](const CsvItem& i) { return i.itemId == 2001; }).privateData[0] = 1234;
                   },
                   "itemList", "2001", "privateData", "1234"},
        BrokenCase{"RefineBeforeEnhance", [](ConfigTables& t) {
                     auto& rows = t.equipupList;
                     auto refine = std::find_if(rows.begin(), rows.end(), [](const CsvEquipUp& r) { return r.equipupId == 20000; });
                     // Moves this one row to the front and shifts the rows before it back by one
                     // in their old order; 10000, 10001, 20000 would become 20000, 10000, 10001. A
                     // swap would disturb the enhance rows as well. The report is expected at
                     // 10000, which now comes too late.
                     std::rotate(rows.begin(), refine, refine + 1);
                   },
                   "equipupList", "10000", "", "before the slot's refine rows"},
        BrokenCase{"EnhanceStopsShort", [](ConfigTables& t) {
                     // With nextID at 0 the chain ends at this row. The problem is expected under
                     // lv, the value that should have reached 200, and not under the edited
                     // nextID.
                     Find(t.equipupList, [](const CsvEquipUp& r) { return r.equipupId == 13150; }).nextID = 0;
                   },
                   "equipupList", "13150", "lv", "not 200"},
        BrokenCase{"RerollPoolTooSmall", [](ConfigTables& t) {
                     auto& pool = Find(t.equipupList, [](const CsvEquipUp& r) { return r.equipupId == 21001; });
                     // Emptying three attributes leaves the pool with fewer than the three that
                     // the message asks for. The expected field is empty, as no single attribute
                     // is at fault.
                     pool.goldMore = pool.hpTop = pool.attackIgnore = 0;
                   },
                   "equipupList", "21001", "", "at least 3"},
        BrokenCase{"TrackMissing", [](ConfigTables& t) { std::erase_if(t.tiaoxiList, [](const CsvTiaoXi& r) { return r.type == 4; }); },
                   "tiaoxiList", "", "type", "track 4 missing"},
        BrokenCase{"IntervalNotPositive", [](ConfigTables& t) { t.tiaoxiList[3].trainingTimeXw = 200; },
                   "tiaoxiList", "104", "trainingTimeXw", "0 or less"},
        BrokenCase{"IntervalCutBeyond32Bits", [](ConfigTables& t) { t.tiaoxiList[3].trainingTimeXw = 3000000; },
                   "tiaoxiList", "104", "trainingTimeXw", "0 or less"},
        BrokenCase{"TrackChainBroken", [](ConfigTables& t) { t.tiaoxiList[0].nextLv = 0; },
                   "tiaoxiList", "101", "nextLv", "next row"},
        BrokenCase{"VideoBonusIsAQuest", [](ConfigTables& t) {
                     // The range works the other way round here: quest 101 needs a Type outside 1
                     // to 4, and 1 falls inside.
                     Find(t.questList, [](const CsvQuest& q) { return q.questId == 101; }).Type = 1;
                   },
                   "questList", "101", "Type", "outside 1 to 4"},
        BrokenCase{"SixSignInDays", [](ConfigTables& t) { std::erase_if(t.questList, [](const CsvQuest& q) { return q.questId == 207; }); },
                   "questList", "", "Type", "7 days"},
        BrokenCase{"DailyFinishCodeUncovered", [](ConfigTables& t) { std::erase_if(t.questList, [](const CsvQuest& q) { return q.Type == 1 && q.Finish == 9; }); },
                   "questList", "", "Finish", "finish code 9"},
        BrokenCase{"FirstGoalSkipsTutorial", [](ConfigTables& t) {
                     // The edit changes the very field that Find searched by, so the row is known
                     // as 409 afterwards and the case expects that id.
                     Find(t.questList, [](const CsvQuest& q) { return q.questId == 401; }).questId = 409;
                   },
                   "questList", "409", "questId", "skips the tutorial"},
        BrokenCase{"OddReward", [](ConfigTables& t) {
                     Find(t.questList, [](const CsvQuest& q) { return q.questId == 301; }).Reward.push_back(1001);
                   },
                   "questList", "301", "Reward", "odd length"},
        BrokenCase{"SkillUnlockRuleWrong", [](ConfigTables& t) { Coef(t, "Function_Skill3").param5 = {11010}; },
                   "coefList", "Function_Skill3", "param5", "[12010]"},
        BrokenCase{"UnlockLevelMissing", [](ConfigTables& t) { Coef(t, "Function_Forge").param1 = 10999; },
                   "coefList", "Function_Forge", "param1", "does not exist"},
        BrokenCase{"StaminaPeriodZero", [](ConfigTables& t) { Coef(t, "Role_Strength").param2 = 0; },
                   "coefList", "Role_Strength", "param2", "period"},
        BrokenCase{"KeyCutMissing", [](ConfigTables& t) { Coef(t, "Box_GoldenKey").param5.clear(); },
                   "coefList", "Box_GoldenKey", "param5", "time cut"},
        BrokenCase{"LevelRowMissing", [](ConfigTables& t) { std::erase_if(t.levelList, [](const CsvLevel& l) { return l.lv == "150"; }); },
                   "levelList", "150", "", "missing"},
        BrokenCase{"LevelWithLeadingZero", [](ConfigTables& t) { t.levelList[4].lv = "05"; },
                   "levelList", "05", "lv", "plain decimal"},
        BrokenCase{"LevelBeyondInt", [](ConfigTables& t) { t.levelList[4].lv = "4294967301"; },
                   "levelList", "4294967301", "lv", "plain decimal"},
        BrokenCase{"LevelBreakthroughWithoutWait", [](ConfigTables& t) { t.levelList[29].upgradeTime = 0; },
                   "levelList", "30", "upgradeTime", "tenth level"},
        BrokenCase{"GroupWithoutFirstLevel", [](ConfigTables& t) { Tower(t, 10112).nextTower = 10111; },
                   "towerList", "10111", "nextTower", "loop with no first level"},
        BrokenCase{"DroppedItemWithoutModel", [](ConfigTables& t) {
                     // Only the model name is emptied; the rest of item 3001 and the drop tables
                     // stay as shipped.
                     Find(t.itemList, [](const CsvItem& i) { return i.itemId == 3001; }).modelName.clear();
                   },
                   "itemList", "3001", "modelName", "no goods model"},
        BrokenCase{"DuplicateItem", [](ConfigTables& t) { t.itemList.push_back(t.itemList[1]); },
                   "itemList", "1001", "itemId", "repeated"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
