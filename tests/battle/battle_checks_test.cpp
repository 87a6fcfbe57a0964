// The configuration rules of the battle, on the shipped tables broken one rule at a time, and the
// shipped content those rules were written for.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/kit/ConfigCases.h"
#include "data/DataConfig/BattleChecks.h"
#include "data/DataConfig/ConfigValidator.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardEntity.h"
#include "tests/battle/BattleFixture.h"

namespace {

using namespace Framework::DataConfig;
using namespace configtest;

// Reads in binary mode, so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, which the JSON parser rejects with an exception, so a missing asset fails the test.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}


// These four lookups return references into the given tables, so a case breaks a rule by assigning
// straight to the row.
CsvSkill& Skill(ConfigTables& t, int id) { return Find(t.skillList, [&](const CsvSkill& r) { return r.skillId == id; }); }
CsvBuff& Buff(ConfigTables& t, int id) { return Find(t.buffList, [&](const CsvBuff& r) { return r.buffId == id; }); }
CsvWizard& Unit(ConfigTables& t, int id) { return Find(t.wizardList, [&](const CsvWizard& r) { return r.wizardId == id; }); }
CsvTower& Tower(ConfigTables& t, int id) { return Find(t.towerList, [&](const CsvTower& r) { return r.towerId == id; }); }


// Each case gives a name, the edit that breaks the rule, then the table, row, field and a piece of
// the message expected in the report. The row reported need not be the one edited: shortening
// skill 701011 is reported on unit 70101, which uses it.
TEST(BattleChecks, EachBrokenRuleIsReportedWithTableRowAndField) {
  const RuleCase cases[] = {
      {"closing story read the other way round",
       [](ConfigTables& t) {
         // Exchanging the two numbers turns group 101 into group 1 of chapter 101. Level 10183
         // still looks for its closing story in chapter 1, so the level is reported, not the
         // story.
         for (auto& s : t.storyList)
           if (s.groupID == 101) { s.groupID = 1; s.section = 101; }
       },
       "towerList", "10183", "endStory", "does not exist in chapter 1"},
      {"a line no level selects", [](ConfigTables& t) { t.storyList[0].section = 7; }, "storyList", "11", "groupID",
       "no level selects"},
      {"a speaker missing", [](ConfigTables& t) { t.storyList[0].npcName.clear(); }, "storyList", "11", "npcName",
       "speaker missing"},
      {"continuity shape with a damage-over-time buff",
       [](ConfigTables& t) { Skill(t, 22001).typeSkill = 9; Skill(t, 22001).typeSkillProp = {300, 50, 300}; },
       "skillList", "22001", "typeSkill", "lowers no life"},
      {"continuity shape without a buff",
       [](ConfigTables& t) { Skill(t, 42001).typeSkill = 8; Skill(t, 42001).typeSkillProp = {400, 50, 300}; },
       "skillList", "42001", "typeSkill", "deals no damage"},
      {"a shape nothing handles", [](ConfigTables& t) { Skill(t, 11001).typeSkill = 6; }, "skillList", "11001",
       "typeSkill", "no handler"},
      {"a strike without attack values", [](ConfigTables& t) { Skill(t, 12001).attackPhys = 0; }, "skillList", "12001",
       "attackPhys", "deals no damage"},
      {"a self skill without its buff", [](ConfigTables& t) { Skill(t, 13001).buffId = 0; }, "skillList", "13001",
       "buffId", "without a buff"},
      {"a stat buff of attack speed only",
       [](ConfigTables& t) {
         // With the four defences at zero, attack speed is the only value the buff still changes,
         // which is the situation the rule rejects.
         auto& b = Buff(t, 106);
         b.defenPhys = b.defenFir = b.defenIce = b.defenRay = 0;
         b.attackSpeed = -2000;
       },
       "buffList", "106", "", "attack speed"},
      {"a buff kind the effects do not know", [](ConfigTables& t) { Buff(t, 104).typeBuff = 9; }, "buffList", "104",
       "typeBuff", "unknown"},
      {"a heal that never ticks", [](ConfigTables& t) { Buff(t, 103).jumpTime = 0; }, "buffList", "103", "jumpTime",
       "tick interval"},
      {"an enemy inside the trace ring", [](ConfigTables& t) { Skill(t, 701011).typeSkillProp = {60}; }, "wizardList",
       "70101", "skillList", "trace ring"},
      {"dodging nearly everything",
       [](ConfigTables& t) {
         for (auto& r : t.equipupList)
           if (r.defenSuccess > 0) r.defenSuccess *= 4;
       },
       "equipupList", "", "defenSuccess", "hardly ever hit"},
      {"attack increase that never takes a step",
       [](ConfigTables& t) {
         // Both gear and items carry attackMore, so both are cut to a quarter; with one table left
         // as shipped, the total might still reach a step.
         for (auto& r : t.equipupList) r.attackMore /= 4;
         for (auto& r : t.itemList) r.attackMore /= 4;
       },
       "equipupList", "", "attackMore", "adds nothing"},
      {"ignore-attack that cancels an enemy", [](ConfigTables& t) { Unit(t, 70101).attackMore = 0; }, "wizardList",
       "70101", "attackMore", "cancels the whole attack"},
      {"flat absorption beyond the top enemies",
       [](ConfigTables& t) {
         // The edit is made to the gear, but absorption is judged against what an enemy deals, so
         // the report names unit 71001 and its attackPhys.
         for (auto& r : t.equipupList) r.attackLearn *= 40;
       },
       "wizardList", "71001", "attackPhys", "absorbs more than 50%"},
      {"a level's story that is not there", [](ConfigTables& t) { Tower(t, 10111).startStory = 77; }, "towerList",
       "10111", "startStory", "does not exist"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectCaught(c);
  }
}

TEST(BattleChecks, EveryStoryPortraitIsAnIconOfAnAtlas) {
  std::set<std::string> sprites;
  // The index is a plain list of atlas names. GAME_ASSET_DIR has to be a string literal, since it
  // is joined to the path at compile time.
  const auto atlases = nlohmann::json::parse(ReadFile(GAME_ASSET_DIR "/config/atlasicon.json"));
  for (const auto& name : atlases) {
    const auto atlas = nlohmann::json::parse(ReadFile(GAME_ASSET_DIR "/AtlasIcon/" + name.get<std::string>() + ".atlas"));
    // Sprites of all listed atlases go into one set, so a portrait may come from any of them and a
    // name found twice counts once.
    for (const auto& sprite : atlas["sprites"]) sprites.insert(sprite["name"].get<std::string>());
  }
  // Stops here if no sprite was read, instead of failing again for every story below.
  ASSERT_FALSE(sprites.empty());
  EXPECT_TRUE(sprites.count("npc"));  // the portrait of a speaker without one
  for (const CsvStory& s : Shipped().storyList) {
    SCOPED_TRACE(s.storyID);
    // Lines spoken by these two names are exempt from the portrait rule, so they are skipped
    // before resName is looked at.
    if (s.npcName == "player" || s.npcName == "zero") continue;
    // Checked apart from the lookup, so a missing name can be told from a name that no atlas
    // holds.
    EXPECT_FALSE(s.resName.empty());
    EXPECT_TRUE(sprites.count(s.resName)) << s.resName;
  }
}

class UnreadableSkillTest : public bttest::UnitTest {};

TEST_F(UnreadableSkillTest, ARowTooShortForItsShapeIsLeftOutAtLoad) {
  ConfigTables t;
  t.skillList.resize(3);
  t.skillList[0].skillId = 1;
  t.skillList[0].typeSkill = 2;
  t.skillList[0].typeSkillProp = {300};  // a line needs length and width
  t.skillList[1].skillId = 2;
  // The one readable row sits between two bad ones, so the removal has to keep it while dropping
  // its neighbours on both sides. It moves from index 1 to index 0.
  t.skillList[1].typeSkill = 8;
  t.skillList[1].typeSkillProp = {300, 50, 300};
  t.skillList[2].skillId = 3;
  t.skillList[2].typeSkill = 1;  // no values at all
  // The return value is the number of rows removed, not the number kept.
  EXPECT_EQ(DropUnreadableSkills(t), 2u);
  ASSERT_EQ(t.skillList.size(), 1u);
  EXPECT_EQ(t.skillList[0].skillId, 2);
}

TEST(UnreadableSkillLoad, AUnitFightsWithoutTheRejectedRow) {
  auto engine = std::make_unique<engine::Engine>();
  // Skill 1 has one value where shape 4 needs more, while one value is enough for shape 3. The
  // unit lists both ids, so its list still names a skill that loading has dropped.
  ASSERT_TRUE(DataManager::Instance()->Init(R"({
    "wizardList": [{"wizardId": 70001, "type": 7, "hpTop": 10, "skillList": [1, 2]}],
    "skillList": [{"skillId": 1, "typeSkill": 4, "typeSkillProp": [500]},
                  {"skillId": 2, "typeSkill": 3, "typeSkillProp": [250], "attackPhys": 3}]
  })"));
  EXPECT_EQ(DataManager::Instance()->GetSkillById(1), nullptr);
  Game::Scripts::Entity::WizardEntity unit;
  // Building the unit must pass over the id that no longer resolves: its list ends up with skill 2
  // alone and no null entry.
  unit.InitFromCsv(DataManager::Instance()->GetWizardById(70001));
  ASSERT_EQ(unit.listWizardSkill.size(), 1u);
  EXPECT_EQ(unit.listWizardSkill[0]->skillId, 2);
  // The distance is the single typeSkillProp value of skill 2; the 500 of the dropped row plays no
  // part.
  EXPECT_FLOAT_EQ(unit.GetMinSkillDistance(), 250.0f);
  // The world is reset while the local engine is still alive; the engine itself goes at the end of
  // the scope.
  Framework::ResetWorld();
}

}  // namespace
