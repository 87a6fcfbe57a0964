// Feature unlocks: the three kinds of rule, flags that stay set, the rule a pass reports, and
// saved flags carried over onto the configuration's current rules.
#include <gtest/gtest.h>

#include <string>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "tests/data/PlayerDataFixture.h"

namespace {

using Framework::DataSource::LobbyDS;
using Game::Scripts::Entity::FunctionOpenEntity;
using Game::Scripts::Entity::FunctionOpenKey;

// Builds the whole configuration with only Function_Role's param2 left open, so a test can reload
// the game with a different player level for that rule. Function_Shop carries a level in param1,
// Function_Skill3 names skill 12010 in param5, whose row has lv 10, and Function_Refine names a
// skill with no row at all.
std::string UnlockConfig(int rolePlayerLevel) {
  return R"({
  "levelList": [{"lv": "1", "needXiuWei": 0}],
  "coefList": [
    {"coefId": "Role_Strength", "param1": 1, "param2": 60000, "param4": 100},
    {"coefId": "Function_Shop", "param1": 10203, "param2": 99},
    {"coefId": "Function_Role", "param1": 0, "param2": )" +
         std::to_string(rolePlayerLevel) + R"(},
    {"coefId": "Function_Skill3", "param1": 0, "param2": 0, "param5": [12010]},
    {"coefId": "Function_Refine", "param1": 0, "param2": 0, "param5": [99999]},
    {"coefId": "Function_Nothing", "param1": 0, "param2": 1},
    {"coefId": "Func", "param2": 1}
  ],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 2001, "type": 2, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 3001, "type": 3, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 4001, "type": 4, "lv": 1, "skillList": [11010, 11020, 11030, 11040]}
  ],
  "skillList": [
    {"skillId": 11010, "lv": 1}, {"skillId": 11020, "lv": 1}, {"skillId": 11030, "lv": 1},
    {"skillId": 11040, "lv": 1, "intervalTime": 120000}, {"skillId": 12010, "lv": 10}
  ],
  "towerList": [
    {"towerId": 10001, "towerType": 1, "section": 1, "groupTower": 1},
    {"towerId": 10109, "towerType": 1, "section": 1, "groupTower": 9},
    {"towerId": 10203, "towerType": 1, "section": 2, "groupTower": 3},
    {"towerId": 10204, "towerType": 1, "section": 2, "groupTower": 4},
    {"towerId": 10301, "towerType": 1, "section": 3, "groupTower": 1}
  ],
  "tiaoxiList": [{"neigongupId": 101, "nextLv": 0, "lv": 1, "type": 1, "exp": 10}]
})";
}

// Starts each test on a freshly initialised lobby. The configuration is kept as a member so that a
// test can replace it and start again.
class FeatureUnlockTest : public pdtest::PlayerDataTest {
 protected:
  // The pointer reaches into config_ and goes stale once that string is assigned, so a test that
  // changes the configuration restarts right afterwards.
  const char* Config() const override { return config_.c_str(); }
  void SetUp() override {
    PlayerDataTest::SetUp();
    Start();
  }
  // Kept apart from SetUp because the saved-game test runs it a second time after Restart.
  // Draining leaves no start-up events queued when the test body begins.
  void Start() {
    LobbyDS::Instance()->InIt();
    Drain();
  }
  FunctionOpenEntity* Unlocks() { return LobbyDS::Instance()->functionOpenEntity(); }
  // Sets the three inputs the rules look at and evaluates nothing; the caller runs InitFunction
  // afterwards. The tower level goes into the store, while the other two are set on the live
  // entities.
  void Reach(int player, int tower, int slot2) {
    LobbyDS::Instance()->mainPlayer()->lvPlayer = player;
    store->SetInt("local_save_game_level", tower);
    LobbyDS::Instance()->skillData()->skill_2 = slot2;
  }
  std::string config_ = UnlockConfig(15);
};

// Function_Shop needs a level past 10203, which is section 2, position 3. Level 10109 has the
// higher position, 9, but lies in section 1, so the rule stays closed; 10204 and 10301 both open
// it. The player and skill rules are already met on the threshold itself, at 15 and 10.
TEST_F(FeatureUnlockTest, RulesByLevelPlayerLevelAndSkill) {
  struct Case {
    const char* what;
    int player, tower, slot2;
    bool shop, role, skill3;
    const char* reported;  // "" for none
  } cases[] = {
      {"start", 1, 10001, 1, false, false, false, ""},
      // The level rule ignores param2 and is met only once the player is past the level.
      {"on the level itself", 99, 10203, 1, false, true, false, "Function_Role"},
      {"an earlier chapter's later level", 1, 10109, 1, false, false, false, ""},
      {"the next level of the chapter", 1, 10204, 1, true, false, false, "Function_Shop"},
      {"a later chapter", 1, 10301, 1, true, false, false, "Function_Shop"},
      {"player level 14", 14, 10001, 1, false, false, false, ""},
      {"player level 15", 15, 10001, 1, false, true, false, "Function_Role"},
      {"slot 2 below the skill's level", 1, 10001, 9, false, false, false, ""},
      {"slot 2 at the skill's level", 1, 10001, 10, false, false, true, "Function_Skill3"},
      // Each rule counts on its own: the last one opened is reported.
      {"all at once", 20, 10301, 10, true, true, true, "Function_Skill3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Flags stay set between passes, so without this a shop opened by one case would still be open
    // in the next and would no longer be reported.
    Unlocks()->registerByLocal();  // every flag clear
    Reach(c.player, c.tower, c.slot2);
    const auto opened = Unlocks()->InitFunction();
    // A pass that opened nothing is mapped to the empty text the table uses for none.
    EXPECT_EQ(opened ? opened->coefId : "", c.reported);
    EXPECT_EQ(Unlocks()->Function_Shop, c.shop);
    EXPECT_EQ(Unlocks()->Function_Role, c.role);
    EXPECT_EQ(Unlocks()->Function_Skill3, c.skill3);
    EXPECT_FALSE(Unlocks()->Function_Refine);  // its skill row is missing
    // Nothing new: the second pass reports none and changes nothing.
    EXPECT_FALSE(Unlocks()->InitFunction().has_value());
    EXPECT_EQ(Unlocks()->Function_Shop, c.shop);
  }
}

// Function_Role stands after Function_Shop in the configuration and its level 15 is met here as
// well. The pass must still answer with the shop, the only rule whose flag changed.
TEST_F(FeatureUnlockTest, ARuleOpenedInAPassIsReportedEvenWhenALaterOneWasOpenAlready) {
  Unlocks()->Function_Role = true;  // opened some time ago
  Reach(20, 10204, 1);
  const auto opened = Unlocks()->InitFunction();
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(opened->coefId, "Function_Shop");
}

TEST_F(FeatureUnlockTest, FlagsNeverCloseAndOpenAllStopsTheEvaluation) {
  Reach(15, 10001, 1);
  Unlocks()->InitFunction();
  // Level 1 no longer meets the rule for 15, so the flag can only be true because it was kept.
  Reach(1, 10001, 1);
  EXPECT_FALSE(Unlocks()->InitFunction().has_value());
  EXPECT_TRUE(Unlocks()->GetIsOpenByKey(FunctionOpenKey::Function_Role));
  EXPECT_FALSE(Unlocks()->GetIsOpenByKey(FunctionOpenKey::Function_Shop));
  // The two bounds of the enumeration answer like a closed feature.
  EXPECT_FALSE(Unlocks()->GetIsOpenByKey(FunctionOpenKey::Min));
  EXPECT_FALSE(Unlocks()->GetIsOpenByKey(FunctionOpenKey::max));

  Framework::DataConfig::CsvCoef unknown;
  // The configuration has a row of this name that asks only for level 1, yet no case above ever
  // reports it.
  unknown.coefId = "Function_Nothing";
  EXPECT_FALSE(Unlocks()->GetOpenCoef(unknown).has_value());

  Unlocks()->OpenAllFunction();
  // Covers features without a rule in the configuration too, so the flags are set directly and not
  // by meeting conditions.
  for (int key = 1; key <= 16; ++key) EXPECT_TRUE(Unlocks()->GetIsOpenByKey(static_cast<FunctionOpenKey>(key)));
  EXPECT_TRUE(Unlocks()->isOPenAll);
  // Closing one flag by hand makes a skipped evaluation visible: the level 10301 set next would
  // otherwise open the shop again.
  Unlocks()->Function_Shop = false;
  Reach(99, 10301, 99);
  EXPECT_FALSE(Unlocks()->InitFunction().has_value());
  EXPECT_FALSE(Unlocks()->Function_Shop);
}

// Saves with the rule at 15, restarts with the rule at 30, then checks that the flag came from the
// save and the threshold from the configuration.
TEST_F(FeatureUnlockTest, ASavedGameKeepsItsFlagsAndTakesTheConfigurationsCurrentRules) {
  Reach(15, 10001, 1);
  Unlocks()->InitFunction();
  ASSERT_TRUE(Unlocks()->Function_Role);
  // The five are Shop, Role, Skill3, Refine and Nothing; Role_Strength is no rule either.
  ASSERT_EQ(Unlocks()->functionLists.size(), 5u);  // "Func" is too short to be a rule
  LobbyDS::Instance()->saveAll();

  config_ = UnlockConfig(30);  // an update asks for a higher level
  Restart();
  Start();
  EXPECT_TRUE(Unlocks()->Function_Role);  // opened once, open for good
  // Stays 0 if the rule is absent from the list, so the check below fails for a lost rule as well
  // as for an old one.
  int roleLevel = 0;
  for (const auto& rule : Unlocks()->functionLists)
    if (rule.coefId == "Function_Role") roleLevel = rule.param2;
  EXPECT_EQ(roleLevel, 30);
  // A new player level gets evaluated against the new rule.
  Unlocks()->Function_Role = false;
  // Level 20 would satisfy the saved rule of 15 but not the new one of 30, which tells the two
  // apart.
  Reach(20, 10001, 1);
  EXPECT_FALSE(Unlocks()->InitFunction().has_value());
  Reach(30, 10001, 1);
  EXPECT_TRUE(Unlocks()->InitFunction().has_value());
}

}  // namespace
