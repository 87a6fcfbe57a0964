// The skills' development: level-ups raised in every school, breakthrough waits, the upgrade
// button's gates and prices, the red dot, the feature lock and the day's video counts.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Events.h"
#include "data/Manager/ItemManager.h"
#include "tests/data/PlayerDataFixture.h"

namespace {

using Framework::DataSource::LobbyDS;
using Game::Scripts::Entity::SkillEntity;
using State = SkillEntity::UpgradeState;

// Slot 0 climbs 8, 9, 10 (a breakthrough of 600 s), 11 (top); slot 1 has two levels; slots 2
// and 3 one. Every school uses the same rows.
const char* kSkillConfig = R"({
  "levelList": [{"lv": "1", "needXiuWei": 0}],
  "coefList": [
    {"coefId": "Role_Strength", "param1": 1, "param2": 60000, "param4": 100},
    {"coefId": "Function_ShenFa", "param1": 0, "param2": 5}
  ],
  "itemList": [{"itemId": 1005, "itemType": 4, "maxItemNum": 999, "itemName": "golden key"}],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "skillList": [1001, 2001, 3001, 4001]},
    {"wizardId": 2001, "type": 2, "lv": 1, "skillList": [1001, 2001, 3001, 4001]},
    {"wizardId": 3001, "type": 3, "lv": 1, "skillList": [1001, 2001, 3001, 4001]},
    {"wizardId": 4001, "type": 4, "lv": 1, "skillList": [1001, 2001, 3001, 4001]}
  ],
  "skillList": [
    {"skillId": 1001, "lv": 8, "nextID": 1002, "attackPhys": 8, "intervalTime": 120000},
    {"skillId": 1002, "lv": 9, "nextID": 1003, "attackPhys": 9, "needNum": 100},
    {"skillId": 1003, "lv": 10, "nextID": 1004, "attackPhys": 10, "needNum": 200, "upgradeTime": 600000},
    {"skillId": 1004, "lv": 11, "nextID": 0, "attackPhys": 11, "needNum": 300},
    {"skillId": 2001, "lv": 1, "nextID": 2002},
    {"skillId": 2002, "lv": 2, "nextID": 0, "needNum": 50},
    {"skillId": 3001, "lv": 1},
    {"skillId": 4001, "lv": 1, "intervalTime": 120000}
  ],
  "towerList": [{"towerId": 10001, "towerType": 1, "section": 1, "groupTower": 1}],
  "tiaoxiList": [{"neigongupId": 101, "nextLv": 0, "lv": 1, "type": 1, "exp": 10}]
})";

class SkillUpgradeTest : public pdtest::PlayerDataTest {
 protected:
  const char* Config() const override { return kSkillConfig; }
  void SetUp() override {
    PlayerDataTest::SetUp();
    LobbyDS::Instance()->InIt();
    Drain();
  }
  Game::Scripts::Entity::PlayerEntity* Player() { return LobbyDS::Instance()->mainPlayer(); }
  SkillEntity* Skills() { return LobbyDS::Instance()->skillData(); }
  Game::Scripts::Entity::SkillInfo& Slot(int school, int slot) {
    return Skills()->mSkillTypeInfo[static_cast<size_t>(school)].mActiveSkillLists[static_cast<size_t>(slot)];
  }
  int Keys() { return Game::Scripts::Game::Manager::ItemManager::Instance()->GetPlayerCoinByItemId(1005); }
};

TEST_F(SkillUpgradeTest, ALevelUpRaisesTheSlotInEverySchoolAndArmsTheBreakthroughBelowTheTenth) {
  pdtest::EventCounter refresh(Framework::Events::RefreshMainPlayerForFight);
  Skills()->UpgradeAllActiveSkill(0);
  Drain();
  EXPECT_EQ(refresh.count, 1);
  EXPECT_EQ(Skills()->skill_1, 2);
  EXPECT_EQ(Skills()->skill_2, 1);
  EXPECT_EQ(Skills()->maxUpgradeTime, 1);
  for (int school = 0; school < 4; ++school) {
    SCOPED_TRACE(school);
    EXPECT_EQ(Slot(school, 0).mCsvSkillID, 1002);
    EXPECT_EQ(Slot(school, 0).mNextCsvSkillID, 1003);
    // The next level is the tenth: its wait is armed now but runs only once the slot stands on it.
    EXPECT_TRUE(Slot(school, 0).nNeedTupo);
    EXPECT_EQ(Slot(school, 0).skillUpgradeTime, 600000u);
    EXPECT_EQ(Slot(school, 1).mCsvSkillID, 2001);
  }
  EXPECT_EQ(Skills()->dicEntity.at("skill_fight_0").attackPhys, 9);
  Skills()->OnTimerCut1000();
  EXPECT_EQ(Slot(2, 0).skillUpgradeTime, 600000u);

  // Switching school keeps the levels.
  Skills()->SetCurrentLeadSkillType(Game::Scripts::Entity::LeadSkillType::YaoNu);
  EXPECT_EQ(Skills()->GetCurrentActiveSkills()[0]->skillId, 1002);

  // On the tenth level the pending breakthrough is not armed again, and its wait runs.
  Slot(1, 0).skillUpgradeTime = 5000;
  Skills()->UpgradeAllActiveSkill(0);
  EXPECT_EQ(Slot(1, 0).mCsvSkillID, 1003);
  EXPECT_EQ(Slot(1, 0).skillUpgradeTime, 5000u);
  Skills()->OnTimerCut1000();
  EXPECT_EQ(Slot(1, 0).skillUpgradeTime, 4000u);
  // An hour away clears any wait at once.
  Skills()->CutOfflineTime(3600000);
  EXPECT_EQ(Slot(0, 0).skillUpgradeTime, 0u);

  Skills()->SetSkillInfoNeedTupo(0);
  for (int school = 0; school < 4; ++school) EXPECT_FALSE(Slot(school, 0).nNeedTupo);

  Skills()->UpgradeAllActiveSkill(0);  // to the top
  EXPECT_EQ(Slot(0, 0).mCsvSkillID, 1004);
  EXPECT_EQ(Slot(0, 0).mNextCsvSkillID, 0);
  engine::LogCapture log;
  Skills()->UpgradeAllActiveSkill(0);
  EXPECT_TRUE(log.Contains("当前已是最大等级"));
  EXPECT_EQ(Slot(3, 0).mCsvSkillID, 1004);

  Skills()->UpgradeAllActiveSkill(4);  // no such slot: nothing counted
  EXPECT_EQ(Skills()->skill_4, 1);
  EXPECT_EQ(Skills()->SillDataToString(), "一5二1三1四1");
}

TEST_F(SkillUpgradeTest, TheUpgradeButtonsGatesAndPrices) {
  struct Case {
    const char* what;
    int level, magic;
    int slot;
    int current, next;  // row ids of the slot in the current school (0: as created)
    bool pending;
    uint32_t wait;
    State state;
    int price;
  } cases[] = {
      {"affordable", 20, 100, 0, 0, 0, false, 0, State::Upgrade, 100},
      {"one short", 20, 99, 0, 0, 0, false, 0, State::ShortOfMagic, 100},
      {"at the player's level", 8, 1000, 0, 0, 0, false, 0, State::AtPlayerLevel, 100},
      {"above the player's level", 3, 1000, 0, 0, 0, false, 0, State::AtPlayerLevel, 100},
      // Armed on level 9 for the tenth: level 9 itself still upgrades.
      {"level 9 with the wait armed", 20, 200, 0, 1002, 1003, true, 600000, State::Upgrade, 200},
      {"tenth level, wait running", 20, 1000, 0, 1003, 1004, true, 5000, State::BreakthroughWait, 300},
      {"tenth level, wait over", 20, 1000, 0, 1003, 1004, true, 0, State::BreakthroughReady, 300},
      {"tenth level, breakthrough done", 20, 1000, 0, 1003, 1004, false, 0, State::Upgrade, 300},
      {"top", 20, 1000, 0, 1004, 0, false, 0, State::Top, 0},
      {"second slot", 20, 50, 1, 0, 0, false, 0, State::Upgrade, 50},
      {"no such slot", 20, 1000, 4, 0, 0, false, 0, State::NoSlot, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player()->lvPlayer = c.level;
    Player()->coinMagic = c.magic;
    if (c.slot < 4) {
      auto& slot = Slot(0, c.slot);
      if (c.current) {
        slot.mCsvSkillID = c.current;
        slot.mNextCsvSkillID = c.next;
      }
      slot.nNeedTupo = c.pending;
      slot.skillUpgradeTime = c.wait;
    }
    const auto quote = Skills()->GetUpgradeState(c.slot);
    EXPECT_EQ(quote.state, c.state);
    EXPECT_EQ(quote.price, c.price);
    // Only an upgrade takes the price.
    const int32_t before = Skills()->skill_1 + Skills()->skill_2;
    EXPECT_EQ(Skills()->BuyUpgrade(c.slot), c.state);
    EXPECT_EQ(Player()->coinMagic, c.state == State::Upgrade ? c.magic - c.price : c.magic);
    EXPECT_EQ(Skills()->skill_1 + Skills()->skill_2, before + (c.state == State::Upgrade ? 1 : 0));
    TearDown();  // a fresh world for the next case
    SetUp();
  }
}

TEST_F(SkillUpgradeTest, ABoughtUpgradeIsCountedForTheQuestsAndTheProfile) {
  Player()->lvPlayer = 20;
  Player()->coinMagic = 250;
  EXPECT_EQ(Skills()->BuyUpgrade(0), State::Upgrade);
  EXPECT_EQ(Skills()->maxSkillLv, 5);
  EXPECT_EQ(LobbyDS::Instance()->mainQuest()->mPalyerUpgradeTime, 1);
  EXPECT_EQ(Skills()->BuyUpgrade(0), State::ShortOfMagic);  // 150 left, 200 needed
  EXPECT_EQ(Player()->coinMagic, 150);
  EXPECT_EQ(Skills()->maxSkillLv, 5);

  // A due breakthrough: a video skips the wait, without one only a finished wait completes it.
  Player()->coinMagic = 1000;
  EXPECT_EQ(Skills()->BuyUpgrade(0), State::Upgrade);
  EXPECT_FALSE(Skills()->FinishBreakthrough(0, false));
  EXPECT_TRUE(Skills()->FinishBreakthrough(0, true));
  EXPECT_FALSE(Slot(3, 0).nNeedTupo);
  EXPECT_EQ(Skills()->GetUpgradeState(0).state, State::Upgrade);
  EXPECT_FALSE(Skills()->FinishBreakthrough(0, true));  // none due any more
}

TEST_F(SkillUpgradeTest, RedDotNeedsALevelOtherThanThePlayersAndAnAffordableNextLevel) {
  struct Case {
    const char* what;
    int level, magic;
    bool top0, top1;  // slot 0 / slot 1 at its top level
    bool on;
  } cases[] = {
      {"slot 0 affordable", 20, 100, false, true, true},
      {"slot 1 affordable", 20, 50, true, false, true},
      {"nothing affordable", 20, 49, true, false, false},
      {"slot 0 at the player's level", 8, 1000, false, true, false},
      {"both at their top", 20, 1000, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player()->lvPlayer = c.level;
    Player()->coinMagic = c.magic;
    Slot(0, 0).mCsvSkillID = c.top0 ? 1004 : 1001;
    Slot(0, 0).mNextCsvSkillID = c.top0 ? 0 : 1002;
    Slot(0, 1).mCsvSkillID = c.top1 ? 2002 : 2001;
    Slot(0, 1).mNextCsvSkillID = c.top1 ? 0 : 2002;
    EXPECT_EQ(Skills()->GetReTip_skill(), c.on);
    EXPECT_EQ(Skills()->redTip_skill, c.on);
  }
}

TEST_F(SkillUpgradeTest, SkillPageLockAndTheDaysVideoCounts) {
  Player()->lvPlayer = 4;
  EXPECT_FALSE(Skills()->GetIsCanUse_sf());
  EXPECT_EQ(Skills()->CanTip_sf, "角色等级达到5级解锁");
  Player()->lvPlayer = 5;
  EXPECT_TRUE(Skills()->GetIsCanUse_sf());

  // The fifth stamina video of a day gives a golden key; the sixth does not.
  for (int video = 1; video <= 6; ++video) {
    Skills()->AddPlayPowerTime();
    EXPECT_EQ(Keys(), video >= 5 ? 1 : 0) << video;
  }
  EXPECT_EQ(Skills()->mPlayerPowerTime, 6);

  Skills()->mDoubleEarningsTime = 1000;
  Skills()->AddPlayDoubleTime();
  EXPECT_EQ(Skills()->mPlayerDoubleTime, 1);
  EXPECT_EQ(Skills()->mDoubleEarningsTime, 3601000);
  Skills()->mDoubleEarningsTime = INT_MAX - 10;
  Skills()->AddPlayDoubleTime();
  EXPECT_EQ(Skills()->mDoubleEarningsTime, INT_MAX);
  Skills()->AddPlayDaZuoTime();
  EXPECT_EQ(Skills()->mPlayerDaZuoTime, 1);
}

TEST_F(SkillUpgradeTest, TheDaysCountsStartAgainOnANewDayAcrossTheNewYear) {
  Restart();
  engine_->clock().SetSimulatedLocal("2026-12-31T22:00:00");
  LobbyDS::Instance()->InIt();
  Skills()->AddPlayPowerTime();
  Skills()->AddPlayDoubleTime();
  Skills()->AddPlayDaZuoTime();
  Skills()->AddMaxKillNum(7);
  LobbyDS::Instance()->saveAll();

  Restart();
  engine_->clock().SetSimulatedLocal("2027-01-01T08:00:00");
  LobbyDS::Instance()->InIt();
  EXPECT_EQ(Skills()->currentDay, 20270101);
  EXPECT_EQ(Skills()->mPlayerPowerTime, 0);
  EXPECT_EQ(Skills()->mPlayerDoubleTime, 0);
  EXPECT_EQ(Skills()->mPlayerDaZuoTime, 0);
  EXPECT_EQ(Skills()->maxDayKillNum, 0);
  EXPECT_EQ(Skills()->maxAllKillNum, 7);
  EXPECT_EQ(Skills()->mDoubleEarningsTime, 3600000);  // bought time is kept
}

// Days played under a clock set forward and then back: today's videos stay counted, and the next
// real day frees them again instead of the day that was saved.
TEST_F(SkillUpgradeTest, ADaySavedInTheFutureIsPulledBackAndTheNextRealDayResets) {
  struct Case {
    const char* now;
    int dayAfter;
    int videosAfter;
  };
  Restart();
  engine_->clock().SetSimulatedLocal("2026-03-05T10:00:00");
  LobbyDS::Instance()->InIt();
  for (int i = 0; i < 10; ++i) Skills()->AddPlayPowerTime();
  LobbyDS::Instance()->saveAll();
  const Case steps[] = {
      {"2026-03-01T12:00:00", 20260301, 10},  // the clock set back: the same counts
      {"2026-03-01T20:00:00", 20260301, 10},
      {"2026-03-02T09:00:00", 20260302, 0},  // the next real day
  };
  for (const Case& c : steps) {
    SCOPED_TRACE(c.now);
    Restart();
    engine_->clock().SetSimulatedLocal(c.now);
    LobbyDS::Instance()->InIt();
    EXPECT_EQ(Skills()->currentDay, c.dayAfter);
    EXPECT_EQ(Skills()->mPlayerPowerTime, c.videosAfter);
    LobbyDS::Instance()->saveAll();
  }
}

}  // namespace
