// Quests and personal goals: what each finish code measures, claimable flags and sorting, the
// daily renewal, the counters other screens report, goal progress, resets and shortcuts, and
// quest rewards turned into a hand-over record.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Entity/SkillEntity.h"
#include "data/Events.h"
#include "tests/data/PlayerDataFixture.h"

namespace {

using Framework::DataSource::LobbyDS;
using Game::Scripts::Entity::MainQuestEntity;
using Game::Scripts::Entity::QuestInfo;
using Game::Scripts::Entity::QuestType;

// Drives the quest entity through the real data singletons, on tables small enough to trace by
// hand. Tests set raw counters on the quest, skill, bag, player and sundry entities, then read
// back progress, claim flags, lists or events. A finish code becomes progress along two paths:
// QuestInfo measures daily quests and achievements, while MainQuestEntity::GetFinishNum measures
// the personal goals. The main-line position is kept in the store instead of an entity, so it is
// set there before progress is asked for. Tests that restart must call InIt again before touching
// any entity.
const char* kQuestConfig = R"({
  "levelList": [{"lv": "1", "needXiuWei": 0}],
  "coefList": [
    {"coefId": "Role_Strength", "param1": 1, "param2": 60000, "param4": 100},
    {"coefId": "Function_Missions", "param1": 0, "param2": 3}
  ],
  "itemList": [
    {"itemId": 1001, "itemType": 3, "itemName": "jade"},
    {"itemId": 2001, "itemType": 10, "itemName": "sword"},
    {"itemId": 2013, "itemType": 13, "itemName": "belt"},
    {"itemId": 5001, "itemType": 5, "maxItemNum": 99, "itemName": "pill"}
  ],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 2001, "type": 2, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 3001, "type": 3, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 4001, "type": 4, "lv": 1, "skillList": [11010, 11020, 11030, 11040]}
  ],
  "skillList": [
    {"skillId": 11010, "lv": 1}, {"skillId": 11020, "lv": 1}, {"skillId": 11030, "lv": 1},
    {"skillId": 11040, "lv": 1, "intervalTime": 120000}
  ],
  "towerList": [
    {"towerId": 10001, "towerType": 1, "section": 1, "groupTower": 1},
    {"towerId": 10205, "towerType": 1, "section": 2, "groupTower": 5},
    {"towerId": 10304, "towerType": 1, "section": 3, "groupTower": 4},
    {"towerId": 10401, "towerType": 1, "section": 4, "groupTower": 1}
  ],
  "questList": [
    {"questId": 5, "Type": 1, "Name": "complete two", "Finish": 7, "FinshNum": 2, "Reward": [1001, 10]},
    {"questId": 1, "Type": 1, "Name": "upgrade", "Finish": 1, "FinshNum": 1, "Reward": [1001, 10]},
    {"questId": 2, "Type": 1, "Name": "videos", "Finish": 2, "FinshNum": 2, "Reward": [1001, 10]},
    {"questId": 3, "Type": 1, "Name": "kills", "Finish": 6, "FinshNum": 100, "Reward": [1001, 10]},
    {"questId": 7, "Type": 2, "Name": "sign-in", "Finish": 0, "FinshNum": 0, "Reward": [1001, 10]},
    {"questId": 301, "Type": 3, "Name": "claims", "Finish": 301, "FinshNum": 1, "Reward": [1001, 10]},
    {"questId": 401, "Type": 4, "Name": "chapter 3", "Finish": 406, "FinshNum": 9, "FinshNum2": 3, "Reward": [1001, 1]},
    {"questId": 402, "Type": 4, "Name": "level", "Finish": 400, "FinshNum": 2, "Reward": [1001, 1]}
  ],
  "tiaoxiList": [{"neigongupId": 101, "nextLv": 0, "lv": 1, "type": 1, "exp": 10}]
})";

class QuestTest : public pdtest::PlayerDataTest {
 protected:
  const char* Config() const override { return kQuestConfig; }
  // The base set-up comes first because InIt works on the tables and store it prepares. Drain then
  // runs last, so events left from start-up are out of the way before a test counts its own.
  void SetUp() override {
    PlayerDataTest::SetUp();
    LobbyDS::Instance()->InIt();
    Drain();
  }
  LobbyDS* Ds() { return LobbyDS::Instance(); }
  // Looked up on each call instead of being kept in the fixture, so it gives the current entity
  // after a Restart and InIt.
  MainQuestEntity* Quests() { return Ds()->mainQuest(); }
  // Builds a quest outside the entity's lists with only a finish code and a target; the other
  // columns keep their defaults. Quest(1, 3), for instance, is complete once mPalyerUpgradeTime is
  // 3.
  static QuestInfo Quest(int finish, int target) {
    Framework::DataConfig::CsvQuest row;
    row.Finish = finish;
    row.FinshNum = target;
    return QuestInfo(row);
  }
  // Takes a towerId from the table: 10304 is the row with section 3 and groupTower 4.
  void At(int tower) { store->SetInt("local_save_game_level", tower); }
};

// The type column decides the list: the four type 1 rows become daily quests, 301 the achievement,
// and 401 and 402 the goals. Row 7, of type 2, must not show up among the daily ones.
TEST_F(QuestTest, FirstRunFillsTheListsByType) {
  ASSERT_EQ(Quests()->mDailyQuestList.size(), 4u);
  EXPECT_EQ(Quests()->mDailyQuestList[0].mCsvQuest.questId, 5);  // table order
  ASSERT_EQ(Quests()->mAchievementList.size(), 1u);
  ASSERT_EQ(Quests()->myTargetList.size(), 2u);
  EXPECT_EQ(Quests()->myTargetList.front().questId, 401);
  for (const auto& q : Quests()->mDailyQuestList) EXPECT_EQ(q.IsGetAward + q.CanGetAward + q.finishNum, 0);
}

// Nothing is reset between cases, so counters set earlier stay filled. The differing values then
// show up a code that reads another code's counter. Code 7 is left out because it counts other
// quests and needs the entity's list.
TEST_F(QuestTest, WhatEachFinishCodeMeasures) {
  auto* q = Quests();
  auto* skills = Ds()->skillData();
  auto* sundry = Ds()->mainSundry();
  auto* player = Ds()->mainPlayer();
  auto* bag = Ds()->mainBag();
  // The value is the progress expected after set has run. It equals the number stored except for
  // 312, which stores tower 10304 in section 3 and expects 2, one less than the section.
  struct Case {
    int finish;
    std::function<void()> set;
    int value;
  } cases[] = {
      {1, [&] { q->mPalyerUpgradeTime = 3; }, 3},
      {2, [&] { q->mWatchPlayTime = 4; }, 4},
      {3, [&] { q->mEquiptUpgradeTime = 5; }, 5},
      {4, [&] { q->mEquiptJingLianTime = 6; }, 6},
      {5, [&] { skills->mPlayerDaZuoTime = 7; }, 7},
      {6, [&] { skills->maxDayKillNum = 8; }, 8},
      {8, [&] { q->mZhuXianDayTime = 9; }, 9},
      {9, [&] { q->mMuBaoXiangDayTime = 10; }, 10},
      {10, [&] { q->mYinBaoXiangDayTime = 11; }, 11},
      {11, [&] { q->mJinBaoXiangDayTime = 12; }, 12},
      {12, [&] { q->mShiXianDayTime = 13; }, 13},
      {13, [&] { q->mWanLinGuanDayTime = 14; }, 14},
      {14, [&] { q->mZhenMoTaDayTime = 15; }, 15},
      {301, [&] { q->maxFinishQuestNums = 16; }, 16},
      {302, [&] { sundry->maxOpenBoxMu = 17; }, 17},
      {303, [&] { sundry->maxOpenBoxYin = 18; }, 18},
      {304, [&] { sundry->maxOpenBoxJin = 19; }, 19},
      {305, [&] { store->SetInt("total_enter_level_count", 20); }, 20},
      {306, [&] { skills->maxUpgradeTime = 21; }, 21},
      {307, [&] { q->mAllEquiptUpgradeTime = 22; }, 22},
      {308, [&] { q->mAllEquiptJingLianTime = 23; }, 23},
      {309, [&] { q->mAllEquiptXiLianTime = 24; }, 24},
      {310, [&] { player->maxCutCoinMagic = 25; }, 25},
      {311, [&] { skills->maxAllKillNum = 26; }, 26},
      {312, [&] { At(10304); }, 2},
      {313, [&] { bag->maxGetOrangeEquipt = 27; }, 27},
      {314, [&] { bag->maxDecompositionEquipment = 28; }, 28},
      {999, [] {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finish);
    c.set();
    // Tries the target just reached and one step short: with progress 3, a target of 3 can be
    // claimed and 4 cannot. The unknown code 999 has progress 0, so with target 0 it counts as
    // complete.
    for (int target : {c.value, c.value + 1}) {
      QuestInfo quest = Quest(c.finish, target);
      // The call both returns the progress and leaves it in finishNum; GetCanGetAward does the
      // same with CanGetAward. The fields are therefore checked after the calls.
      EXPECT_EQ(quest.GetFinishNum(), c.value);
      EXPECT_EQ(quest.finishNum, c.value);
      EXPECT_EQ(quest.GetCanGetAward(), target == c.value);
      EXPECT_EQ(quest.CanGetAward, target == c.value ? 1 : 0);
      quest.IsGetAward = 1;  // claimed: complete, but nothing to claim
      EXPECT_FALSE(quest.GetCanGetAward());
    }
  }
}

TEST_F(QuestTest, AQuestThatCountsDailyQuestsUsesItsOwnTargetAndLeavesTheRowAlone) {
  auto* q = Quests();
  // Quest 5 ("complete two") is first in the list; position 0 must not become its target.
  q->mPalyerUpgradeTime = 1;  // quest 1 done
  // Recomputes progress and flags from the counters. Quest 1 is now at 1 of 1 while quests 2 and 3
  // are unfinished, so quest 5 stands at 1 of 2.
  q->SortonQuestList();
  // The pointer is used again after the second sort, so the entries of mDailyQuestList must keep
  // their places; the sorted order is read through GetQuestListByType.
  const QuestInfo* five = nullptr;
  for (const auto& quest : q->mDailyQuestList)
    if (quest.mCsvQuest.questId == 5) five = &quest;
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->finishNum, 1);
  EXPECT_EQ(five->CanGetAward, 0);
  EXPECT_EQ(q->GetQuestFinishNum(), 1);

  // Quest 5 stands before quest 2 in the table, so measuring each quest once from front to back
  // would still give it 1 here. It has to see quest 2 finished within the same call.
  q->mWatchPlayTime = 2;  // quest 2 done as well: read in the same pass
  q->SortonQuestList();
  EXPECT_EQ(five->finishNum, 2);
  EXPECT_EQ(five->CanGetAward, 1);
  EXPECT_EQ(q->GetQuestFinishNum(), 2);  // quest 5 itself is not counted
  // Counting must not write into the target: both the row carried by the list entry and the one
  // held by DataManager still ask for 2.
  EXPECT_EQ(five->mCsvQuest.FinshNum, 2);
  EXPECT_EQ(Framework::DataConfig::DataManager::Instance()->GetQuestById(5)->FinshNum, 2);

  // Sorted: complete ones first, then by id.
  const auto& sorted = q->GetQuestListByType(QuestType::Daily);
  // Quests 1, 2 and 5 are complete and quest 3 has 0 of 100 kills, so the table order 5, 1, 2, 3
  // becomes 1, 2, 5, 3.
  std::vector<int> ids;
  for (const auto& quest : sorted) ids.push_back(quest.mCsvQuest.questId);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 5, 3}));
  // The table does hold a type 2 row, quest 7, yet the sign-in list stays empty.
  EXPECT_TRUE(q->GetQuestListByType(QuestType::Sign).empty());
  EXPECT_EQ(q->GetQuestListByType(QuestType::Achievement).size(), 1u);
}

TEST_F(QuestTest, ANewDayRenewsTheDailyQuestsOnly) {
  auto* q = Quests();
  for (auto& quest : q->mDailyQuestList) quest.IsGetAward = quest.CanGetAward = 1;
  q->mAchievementList[0].IsGetAward = 1;
  q->mPalyerUpgradeTime = q->mWatchPlayTime = q->mEquiptUpgradeTime = q->mZhuXianDayTime = 3;
  q->mAllEquiptUpgradeTime = q->maxFinishQuestNums = 4;
  // Removes goal 401 and leaves 402. One goal after the restarts shows that the list came from the
  // save and was not filled from the tables again, which would give two.
  q->myTargetList.erase(q->myTargetList.begin());
  Ds()->saveAll();

  Restart();  // the same day: nothing renewed
  LobbyDS::Instance()->InIt();
  EXPECT_EQ(Quests()->mPalyerUpgradeTime, 3);
  EXPECT_EQ(Quests()->mDailyQuestList[0].IsGetAward, 1);

  Restart();
  // The clock has to be set between Restart and InIt, because InIt is where the saved day is
  // compared with the current one.
  engine_->clock().SetSimulatedLocal("2026-03-02T07:00:00");
  LobbyDS::Instance()->InIt();
  q = Quests();
  // The day is kept as a number of the form year, month, day: 2 March 2026 is 20260302.
  EXPECT_EQ(q->mDay, 20260302);
  ASSERT_EQ(q->mDailyQuestList.size(), 4u);
  for (const auto& quest : q->mDailyQuestList) EXPECT_EQ(quest.IsGetAward + quest.CanGetAward + quest.finishNum, 0);
  EXPECT_EQ(q->mPalyerUpgradeTime + q->mWatchPlayTime + q->mEquiptUpgradeTime + q->mZhuXianDayTime, 0);
  // The claimed achievement and the lifetime totals survive the change of day, while the daily
  // counters above fall back to 0.
  EXPECT_EQ(q->mAchievementList[0].IsGetAward, 1);
  EXPECT_EQ(q->mAllEquiptUpgradeTime, 4);
  EXPECT_EQ(q->maxFinishQuestNums, 4);
  EXPECT_EQ(q->myTargetList.size(), 1u);
}

// A day saved under a clock set forward: back at the real date the day's quests and videos stand,
// and the next real day renews them instead of the date that was saved.
TEST_F(QuestTest, ADaySavedInTheFutureIsPulledBackAndTheNextRealDayRenews) {
  Restart();
  engine_->clock().SetSimulatedLocal("2026-03-05T10:00:00");
  LobbyDS::Instance()->InIt();
  Quests()->mWatchPlayTime = 3;
  Quests()->mDailyQuestList[0].IsGetAward = 1;
  Ds()->saveAll();
  // A watchedAfter of 3 also means that the claim on the first daily quest stands, and 0 that it
  // was renewed, since the two must be kept or dropped together.
  struct Case {
    const char* now;
    int dayAfter;
    int watchedAfter;
  };
  const Case steps[] = {
      {"2026-03-01T12:00:00", 20260301, 3},  // the clock set back: the same day's record
      {"2026-03-01T20:00:00", 20260301, 3},
      {"2026-03-02T09:00:00", 20260302, 0},  // the next real day
  };
  for (const Case& c : steps) {
    SCOPED_TRACE(c.now);
    Restart();
    engine_->clock().SetSimulatedLocal(c.now);
    LobbyDS::Instance()->InIt();
    EXPECT_EQ(Quests()->mDay, c.dayAfter);
    EXPECT_EQ(Quests()->mWatchPlayTime, c.watchedAfter);
    EXPECT_EQ(Quests()->mDailyQuestList[0].IsGetAward, c.watchedAfter ? 1 : 0);
    // Each step starts from the save of the one before. Without this, the last step would load
    // 20260305 again and 2 March would look like one more clock set back, not a new day.
    Ds()->saveAll();
  }
}

TEST_F(QuestTest, ReportedCountersGoToTheSlotAndTheTotals) {
  auto* q = Quests();
  // The first argument is the item type, which picks the slot counter, and the second the amount.
  // One report raises the slot, the day's total and the lifetime total, and goal 410 reads the
  // slot.
  q->AddEquipUpgradeTime(13, 3);  // the belt
  EXPECT_EQ(q->hushou_qhNum, 3);
  EXPECT_EQ(q->mEquiptUpgradeTime, 3);
  EXPECT_EQ(q->mAllEquiptUpgradeTime, 3);
  EXPECT_EQ(q->GetFinishNum(410), 3.0f);
  // Type 3 is jade in this table. The lifetime total goes from 3 to 5 while the slot counters stay
  // as they were.
  q->AddEquipUpgradeTime(3, 2);  // no slot: the totals only
  EXPECT_EQ(q->mAllEquiptUpgradeTime, 5);
  EXPECT_EQ(q->wuqi_qhNum + q->yifu_qhNum + q->toukui_qhNum + q->jiezhi_qhNum + q->xiezi_qhNum, 0);

  // The slot goes from 1 to 3 but the day's total from 0 to 2, so the starting 1 belongs to the
  // slot alone.
  q->AddEquipJingLianTime(12, 2);  // chest armour; refine counters start at 1
  EXPECT_EQ(q->yifu_jlNum, 3);
  EXPECT_EQ(q->mEquiptJingLianTime, 2);
  EXPECT_EQ(q->GetFinishNum(414), 3.0f);
  // Takes no amount: each call counts as one.
  q->AddEquipXiLianTime(14);  // bracers
  EXPECT_EQ(q->jiezhi_xlNum, 1);
  EXPECT_EQ(q->mAllEquiptXiLianTime, 1);
  EXPECT_EQ(q->GetFinishNum(423), 1.0f);

  // A single call raises three separate counters by one each, hence the sum of 3.
  q->AddWatchPlayTime();
  EXPECT_EQ(q->mWatchPlayTime + q->mWatchPlayNum + q->kanshipin, 3);
  q->AddQuestFinishTime();
  EXPECT_EQ(q->maxFinishQuestNums, 1);

  // The config opens the feature at player level 3, so level 2 is the last closed one. The call
  // also writes the tip, which names the level still needed.
  Ds()->mainPlayer()->lvPlayer = 2;
  EXPECT_FALSE(q->GetIsCanUse_quest());
  EXPECT_EQ(q->CanTip_rw, "角色等级达到3级解锁");
}

TEST_F(QuestTest, GoalProgress) {
  auto* q = Quests();
  auto* skills = Ds()->skillData();
  Ds()->mainPlayer()->lvPlayer = 12;
  skills->skill_3 = 6;
  q->wuqi_qhNum = 4;
  q->xiezi_jlNum = 5;
  q->toukui_xlNum = 6;
  q->juqiNum = 7;
  q->kaibaoxiang_jin = 8;
  q->gumuNum = 9;
  q->fuzhouNum = 10;
  Ds()->mainBag()->maxDecompositionEquipment = 11;
  struct Case {
    int code;
    int tower;
    float value;
  } cases[] = {
      {400, 10001, 12}, {403, 10001, 6}, {405, 10304, 2}, {407, 10001, 4}, {418, 10001, 5}, {421, 10001, 6},
      {425, 10001, 11}, {426, 10001, 7}, {430, 10001, 8}, {432, 10001, 9}, {436, 10001, 10}, {399, 10001, 0},
      // Goal 406 of chapter 3 (target 9): nothing in chapter 2, the level number - 1 in chapter 3,
      // the whole target from chapter 4 on.
      {406, 10205, 0}, {406, 10304, 3}, {406, 10401, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.tower));
    // The position must be in the store before the call, since 405 and 406 derive their progress
    // from it: 10304 gives 2 for 405, but 3 for 406.
    At(c.tower);
    EXPECT_EQ(q->GetFinishNum(c.code), c.value);
    EXPECT_EQ(q->myTargetFinishNum, c.value);
  }
  // Goal 406 takes its chapter and target from the goal list. With the list empty there is nothing
  // to measure against, so position 10401, which gave 9 above, now gives 0.
  q->myTargetList.clear();  // no goal left
  At(10401);
  EXPECT_EQ(q->GetFinishNum(406), 0.0f);
}

TEST_F(QuestTest, ClearingAGoalCounterTouchesOnlyGoalsMeasuredFromWhenTheyAreShown) {
  auto* q = Quests();
  q->wuqi_qhNum = q->wuqi_xlNum = q->xiezi_xlNum = q->juqiNum = q->zhuxianNum = 5;
  q->kaibaoxiang_mu = q->shilianNum = q->zhenmotaNum = q->kanshipin = q->fuzhouNum = 5;
  // The codes mix both kinds of goal. In GoalProgress, 407 reads wuqi_qhNum and 436 reads
  // fuzhouNum, and both keep their 5; 426 reads juqiNum, which falls to 0. Code 500 must pass
  // without touching any of the counters checked.
  for (int code : {407, 419, 424, 426, 427, 428, 431, 434, 435, 436, 500}) q->ClearEntity(code);
  EXPECT_EQ(q->wuqi_qhNum, 5);
  EXPECT_EQ(q->wuqi_xlNum, 0);
  EXPECT_EQ(q->xiezi_xlNum, 0);
  EXPECT_EQ(q->juqiNum, 0);
  EXPECT_EQ(q->zhuxianNum, 5);
  EXPECT_EQ(q->kaibaoxiang_mu + q->shilianNum + q->zhenmotaNum + q->kanshipin, 0);
  EXPECT_EQ(q->fuzhouNum, 5);
}

TEST_F(QuestTest, GoalShortcutsLeadToTheirScreen) {
  Framework::DataConfig::CsvItem belt = *Framework::DataConfig::DataManager::Instance()->GetItemById(2013);
  // Only the belt is worn, so shortcuts for the belt slot have an item to hand over and those for
  // other slots have none.
  Ds()->MainEquipment()->ChangeEquipment(&belt);
  struct Case {
    int code;
    int player, shenfa, chests, hub;
    // A pointer to member lets each row name the one flag it expects to be raised; nullptr means
    // that none may be. Rows with four zeros, such as 405 and 435, must open none of these
    // screens.
    bool MainQuestEntity::*flag;
    int selected;  // item id handed to the equipment screens, 0 for none
  } cases[] = {
      {400, 1, 0, 0, 0, nullptr, 0},
      {402, 0, 1, 0, 0, nullptr, 0},
      {405, 0, 0, 0, 0, nullptr, 0},
      {410, 1, 0, 0, 0, &MainQuestEntity::time_qianghua, 2013},  // belt
      {407, 1, 0, 0, 0, &MainQuestEntity::time_qianghua, 0},     // no weapon worn
      {416, 1, 0, 0, 0, &MainQuestEntity::time_jinglina, 2013},
      {422, 1, 0, 0, 0, &MainQuestEntity::time_xilian, 2013},
      {425, 1, 0, 0, 0, &MainQuestEntity::time_zhuangbei, 0},
      {426, 0, 1, 0, 0, &MainQuestEntity::time_tiaoxi, 0},
      {429, 0, 0, 1, 0, nullptr, 0},
      {433, 0, 0, 0, 1, nullptr, 0},
      {435, 0, 0, 0, 0, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    auto* q = Quests();
    // The flags and the selected item live on the entity and would carry over from the previous
    // row, so they are cleared before each shortcut.
    q->time_qianghua = q->time_jinglina = q->time_xilian = q->time_zhuangbei = q->time_tiaoxi = false;
    q->mUIXiLianItem.reset();
    // The counters must exist before GoView sends its event, and the counts are read only after
    // Drain has delivered it. They are rebuilt for each row, so every count starts at 0.
    pdtest::EventCounter player(Framework::Events::Go_Player), shenfa(Framework::Events::Go_ShenFa),
        chests(Framework::Events::Go_BaoXiang), hub(Framework::Events::Go_JiangHu);
    q->GoView(c.code);
    Drain();
    EXPECT_EQ(player.count, c.player);
    EXPECT_EQ(shenfa.count, c.shenfa);
    EXPECT_EQ(chests.count, c.chests);
    EXPECT_EQ(hub.count, c.hub);
    // Adding the flags gives how many are raised. A sum of 1 together with the named flag being
    // true rules out any other.
    const int flags = q->time_qianghua + q->time_jinglina + q->time_xilian + q->time_zhuangbei + q->time_tiaoxi;
    EXPECT_EQ(flags, c.flag ? 1 : 0);
    if (c.flag) {
      EXPECT_TRUE(q->*c.flag);
    }
    // A missing selection is compared as 0. Goal 407 shows the case: it still opens the player
    // screen and raises its flag, though no weapon is worn.
    EXPECT_EQ(q->mUIXiLianItem ? q->mUIXiLianItem->itemId : 0, c.selected);
  }
}

TEST_F(QuestTest, QuestRewardsOfOtherItemsGoToTheItemList) {
  // Rewards 1003 and 1008 have counters of their own, so 500 and 500 add up to 1000. The item list
  // stays absent, not merely empty, until a reward needs it.
  Game::Scripts::Entity::SkillEarnings earnings;
  earnings.AddQuestAward(1003, 500);
  earnings.AddQuestAward(1003, 500);
  earnings.AddQuestAward(1008, 2);
  EXPECT_EQ(earnings.magicNum, 1000);
  EXPECT_EQ(earnings.lingqidanNum, 2);
  EXPECT_FALSE(earnings.mCsvItemList.has_value());

  earnings.AddQuestAward(5001, 3);
  earnings.AddQuestAward(5001, 4);  // merged into one entry
  // Asking for two swords makes two entries, which with the merged pills gives a list of 3. The
  // merged entry holds 3 + 4 = 7.
  earnings.AddQuestAward(2001, 2);  // equipment: one entry per piece
  engine::LogCapture log;
  // An unknown id is logged as an error and adds no entry, so the list size of 3 covers this call
  // too.
  earnings.AddQuestAward(9999, 1);  // no such item
  EXPECT_TRUE(log.ContainsError("9999"));
  ASSERT_TRUE(earnings.mCsvItemList.has_value());
  ASSERT_EQ(earnings.mCsvItemList->size(), 3u);
  EXPECT_EQ((*earnings.mCsvItemList)[0].itemId, 5001);
  EXPECT_EQ((*earnings.mCsvItemList)[0].currentItemNum, 7);
  EXPECT_EQ((*earnings.mCsvItemList)[1].itemId, 2001);
  EXPECT_EQ((*earnings.mCsvItemList)[2].itemId, 2001);
  EXPECT_EQ(earnings.jadeNum + earnings.powerNum + earnings.keyNum + earnings.ticketNum, 0);

  // Sets the chest flag first so that the reset has something to undo. Afterwards the item list is
  // absent again and keyID holds 1005.
  earnings.isBaoXiang = true;
  earnings.ResetInit();
  EXPECT_EQ(earnings.keyID, 1005);
  EXPECT_FALSE(earnings.isBaoXiang);
  EXPECT_FALSE(earnings.mCsvItemList.has_value());
}

}  // namespace
