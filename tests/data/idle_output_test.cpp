// Idle output and countdowns of the skills, the sundry counters and the breathing cooldown: one
// interval's pay, offline and background income, and the timers cut per second and by time away.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/UnitEntityManger.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/TiaoXiEntity.h"
#include "data/Events.h"
#include "tests/data/PlayerDataFixture.h"

namespace {

using Framework::DataSource::LobbyDS;

constexpr int64_t kHour = 3600000;

// Every school: slot 0 pays 10 jade, slot 1 pays 4 cultivation and stands on level 10 (its
// breakthrough wait runs per second), slots 2 and 3 pay nothing; the school's interval is 120 s.
// One breathing track with no bonus.
const char* kIdleConfig = R"({
  "levelList": [{"lv": "1", "needXiuWei": 0}, {"lv": "2", "needXiuWei": 100}],
  "coefList": [{"coefId": "Role_Strength", "param1": 1, "param2": 60000, "param4": 100}],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "hpTop": 100, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 2001, "type": 2, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 3001, "type": 3, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 4001, "type": 4, "lv": 1, "skillList": [11010, 11020, 11030, 11040]}
  ],
  "skillList": [
    {"skillId": 11010, "lv": 1, "outputItemId": 1001, "outputNum": 10, "intervalTime": 120000},
    {"skillId": 11020, "lv": 10, "outputItemId": 1003, "outputNum": 4, "intervalTime": 120000},
    {"skillId": 11030, "lv": 1, "outputItemId": 1001, "outputNum": 0},
    {"skillId": 11040, "lv": 1, "intervalTime": 120000}
  ],
  "towerList": [
    {"towerId": 10001, "towerType": 1, "section": 1, "groupTower": 1},
    {"towerId": 30005, "towerType": 3, "section": 1, "groupTower": 1, "dailyNum": 3},
    {"towerId": 30056, "towerType": 2, "section": 1, "groupTower": 1, "dailyNum": 4},
    {"towerId": 30101, "towerType": 5, "section": 1, "groupTower": 1, "dailyNum": 2},
    {"towerId": 40001, "towerType": 4, "section": 1, "groupTower": 1, "dailyNum": 5}
  ],
  "tiaoxiList": [{"neigongupId": 101, "nextLv": 0, "lv": 1, "type": 1, "exp": 10}]
})";

class IdleOutputTest : public pdtest::PlayerDataTest {
 protected:
  const char* Config() const override { return kIdleConfig; }
  void SetUp() override {
    PlayerDataTest::SetUp();
    LobbyDS::Instance()->InIt();
    Drain();
    Player()->coinJade = Player()->coinMagic = 0;
  }
  Game::Scripts::Entity::PlayerEntity* Player() { return LobbyDS::Instance()->mainPlayer(); }
  Game::Scripts::Entity::SkillEntity* Skills() { return LobbyDS::Instance()->skillData(); }
  Game::Scripts::Entity::MainSundryEntity* Sundry() { return LobbyDS::Instance()->mainSundry(); }
  Game::Scripts::Entity::TiaoXiEntity* Tracks() { return LobbyDS::Instance()->tiaoxiEntity(); }
  void TrackBonus(int xw, int ly) {
    ASSERT_FALSE(Tracks()->tiaoxiList.empty());
    Tracks()->tiaoxiList[0].mCsvTiaoxi.trainingTimeXw = xw;
    Tracks()->tiaoxiList[0].mCsvTiaoxi.trainingTimeLy = ly;
  }
};

TEST_F(IdleOutputTest, OfflineIncomeOfASpan) {
  struct Case {
    const char* what;
    int level;
    int64_t span;
    int doubleTime;
    int xw, ly;  // first breathing track: seconds off slot 0's interval
    int jade, magic;
  } cases[] = {
      // 30 intervals: 300 jade, 120 cultivation; bonus 1/8 x 12500 = 1562.
      {"one hour at level 1", 1, kHour, 0, 0, 0, 300 + 1562, 120 + 1562},
      {"eight hours at level 10: a bonus of 35000, no cap", 10, 8 * kHour, 0, 0, 0, 2400 + 35000, 960 + 35000},
      // Only the part of the span that double time covers is doubled (in slot 0's intervals).
      {"ten minutes with an hour of double time", 1, 10 * 60000, 3600000, 0, 0, 50 + 50 + 260, 20 + 20 + 260},
      {"two hours across the end of an hour of double time", 1, 2 * kHour, 3600000, 0, 0, 600 + 300 + 3125,
       240 + 120 + 3125},
      {"an hour exactly as long as the double time", 1, kHour, 3600000, 0, 0, 600 + 1562, 240 + 1562},
      // 3:07:45 away (93.875 intervals) at level 2: a bonus of 5867.
      {"3:07:45 without double time", 2, 11265000, 0, 0, 0, 938 + 5867, 375 + 5867},
      {"3:07:45 with five hours of double time", 2, 11265000, 5 * 3600000, 0, 0, 1877 + 5867, 751 + 5867},
      {"3:07:45 with one hour of double time", 2, 11265000, 3600000, 0, 0, 1238 + 5867, 495 + 5867},
      {"a track taking 60 s off slot 0", 1, kHour, 0, 50, 10, 600 + 1562, 120 + 1562},
      // A track taking more than the interval would divide by zero or pay a negative amount.
      {"a track taking the whole interval", 1, kHour, 0, 200, 0, 36000 + 1562, 120 + 1562},
      {"a track whose two parts add up past 32 bits", 1, kHour, 0, INT_MAX, 1, 36000 + 1562, 120 + 1562},
      {"clock set back", 5, -kHour, 0, 0, 0, 0, 0},
      {"a century at level 100 stops at the 32-bit maximum", 100, 100LL * 8760 * kHour, 0, 0, 0, INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player()->lvPlayer = c.level;
    Skills()->mDoubleEarningsTime = c.doubleTime;
    TrackBonus(c.xw, c.ly);
    const auto earnings = Skills()->GetEanringsByTime(c.span);
    EXPECT_EQ(earnings.jadeNum, c.jade);
    EXPECT_EQ(earnings.magicNum, c.magic);
    EXPECT_EQ(Player()->coinJade, 0);  // nothing is credited here
    EXPECT_EQ(Skills()->mDoubleEarningsTime, c.doubleTime);
  }
}

TEST_F(IdleOutputTest, BackgroundIncomeIsCreditedWithoutTheLevelBonus) {
  Player()->lvPlayer = 10;
  pdtest::EventCounter sync(Framework::Events::SyncMainPlayer);
  Skills()->GetEanringsByPauseTime(kHour);
  Drain();
  EXPECT_EQ(Player()->coinJade, 300);
  EXPECT_EQ(Player()->coinMagic, 120);
  EXPECT_EQ(Player()->maxGetCoinJade, 300);
  EXPECT_GE(sync.count, 2);

  Skills()->GetEanringsByPauseTime(-kHour);  // a clock set back pays nothing
  EXPECT_EQ(Player()->coinJade, 300);
  EXPECT_EQ(Player()->coinMagic, 120);
}

TEST_F(IdleOutputTest, OneIntervalPerSlotDoubledDuringDoubleTime) {
  struct Case {
    int slot;
    int doubleTime;
    int jade, magic;
  } cases[] = {{1, 0, 10, 0}, {1, 5000, 20, 0}, {2, 0, 0, 4}, {2, 1, 0, 8}, {3, 0, 0, 0}, {4, 5000, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    Player()->coinJade = Player()->coinMagic = 0;
    Skills()->mDoubleEarningsTime = c.doubleTime;
    switch (c.slot) {
      case 1: Skills()->GetTimeEarnings_sk1(); break;
      case 2: Skills()->GetTimeEarnings_sk2(); break;
      case 3: Skills()->GetTimeEarnings_sk3(); break;
      default: Skills()->GetTimeEarnings_sk4(); break;
    }
    EXPECT_EQ(Player()->coinJade, c.jade);
    EXPECT_EQ(Player()->coinMagic, c.magic);
    EXPECT_EQ(Skills()->mDoubleEarningsTime, c.doubleTime);  // only the timer counts it down
  }
}

TEST_F(IdleOutputTest, SkillBreakthroughWaitsAndDoubleTime) {
  auto& schools = Skills()->mSkillTypeInfo;
  ASSERT_EQ(schools.size(), 4u);
  for (auto& school : schools) {
    ASSERT_EQ(school.mActiveSkillLists.size(), 4u);
    school.mActiveSkillLists[0].skillUpgradeTime = 600000;  // level 1: not yet at the breakthrough
    school.mActiveSkillLists[1].skillUpgradeTime = 1500;    // level 10: counting
  }
  Skills()->mDoubleEarningsTime = 1500;

  Skills()->OnTimerCut1000();
  EXPECT_EQ(schools[2].mActiveSkillLists[0].skillUpgradeTime, 600000u);
  EXPECT_EQ(schools[2].mActiveSkillLists[1].skillUpgradeTime, 500u);
  EXPECT_EQ(Skills()->mDoubleEarningsTime, 500);
  Skills()->OnTimerCut1000();
  EXPECT_EQ(schools[3].mActiveSkillLists[1].skillUpgradeTime, 0u);  // floored, never wrapped
  EXPECT_EQ(Skills()->mDoubleEarningsTime, 0);
  Skills()->OnTimerCut1000();
  EXPECT_EQ(Skills()->mDoubleEarningsTime, 0);

  // Time away cuts every slot's wait, whatever its level; a negative span changes nothing.
  Skills()->CutOfflineTime(-5000);
  EXPECT_EQ(schools[0].mActiveSkillLists[0].skillUpgradeTime, 600000u);
  Skills()->CutOfflineTime(100000);
  for (const auto& school : schools) EXPECT_EQ(school.mActiveSkillLists[0].skillUpgradeTime, 500000u);
  Skills()->CutOfflineTime(INT_MAX);
  for (const auto& school : schools) EXPECT_EQ(school.mActiveSkillLists[0].skillUpgradeTime, 0u);
}

TEST_F(IdleOutputTest, SundryCountdownsPerSecondAndByTimeAway) {
  struct Case {
    const char* what;
    int level;
    int64_t away;  // -1: one tick instead
    int mu, yin, jin, upgrade;
    uint32_t power;
    int32_t used;
    int muAfter, yinAfter, jinAfter, upgradeAfter;
    uint32_t powerAfter;
  } cases[] = {
      {"one second", 40, -1, 500, 1000, 2500, 1500, 1200, 0, 0, 0, 1500, 500, 200},
      {"one second at level 39: the breakthrough wait stands", 39, -1, 0, 0, 0, 1500, 0, 0, 0, 0, 0, 1500, 0},
      {"six minutes away", 40, 360000, 7200000, 100, 400000, 1000000, 5000, 360000, 6840000, 0, 40000, 640000,
       5000},
      {"six minutes away at level 39", 39, 360000, 7200000, 0, 0, 1000000, 0, 360000, 6840000, 0, 0, 1000000, 0},
      {"forty days away: capped at the 32-bit maximum", 40, 40LL * 24 * kHour, INT_MAX, INT_MAX, 5, INT_MAX, 0,
       INT_MAX, 0, 0, 0, 0, 0},
      {"clock set back", 40, -kHour, 7200000, 1, 1, 1000, 0, 0, 7200000, 1, 1, 1000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player()->lvPlayer = c.level;
    auto* s = Sundry();
    s->timeMuBaoXiang = c.mu;
    s->timeYinBaoXiang = c.yin;
    s->timeJinBaoXiang = c.jin;
    s->timePlayerUpgradeTime = c.upgrade;
    s->addPlayerPowerTime = c.power;
    if (c.away == -1) {
      s->OnTimerCut1000();
    } else {
      EXPECT_EQ(s->CutOfflineTime(c.away), c.used);
    }
    EXPECT_EQ(s->timeMuBaoXiang, c.muAfter);
    EXPECT_EQ(s->timeYinBaoXiang, c.yinAfter);
    EXPECT_EQ(s->timeJinBaoXiang, c.jinAfter);
    EXPECT_EQ(s->timePlayerUpgradeTime, c.upgradeAfter);
    EXPECT_EQ(s->addPlayerPowerTime, c.powerAfter);  // time away leaves the stamina countdown alone
  }
}

TEST_F(IdleOutputTest, BreathingCooldownCountsDownToZero) {
  struct Case {
    int start;
    int afterOne, afterTwo;
  } cases[] = {{-3, 0, 0}, {2, 1, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Tracks()->AddCoolTime(c.start);
    Tracks()->OnTimerCut1000();
    EXPECT_EQ(Tracks()->coolingTime, c.afterOne);
    Tracks()->OnTimerCut1000();
    EXPECT_EQ(Tracks()->coolingTime, c.afterTwo);
  }
}

// The offline income pop-up's two steps: the quote when it opens and the claim, which pays,
// uses up double-income time and moves the stamp in one transaction.
class OfflineIncomeTest : public pdtest::Probed<IdleOutputTest> {
 protected:
  int64_t Now() { return engine_->clock().NowUtcMs(); }
  std::string Stored(const char* key) { return probe->GetString(key, ""); }
};

TEST_F(OfflineIncomeTest, QuoteCoversTheTimeAwayUpToEightHoursAndTheClaimPaysItOnce) {
  constexpr int64_t kMin = 60000;
  struct Case {
    const char* what;
    int64_t away;
    int32_t doubleTime;
    bool video;
    int64_t span;
    int32_t doubleAfter;
  } cases[] = {
      {"3 h 7 min 45 s", 3 * kHour + 7 * kMin + 45000, 5 * kHour, false, 11265000, 5 * kHour - 11265000},
      {"exactly 8 h: not capped", 8 * kHour, 0, false, 8 * kHour, 0},
      {"8 h and a second: capped", 8 * kHour + 1000, 10 * kHour, false, 8 * kHour, 2 * kHour},
      {"three days: capped", 72 * kHour, 9 * kHour, true, 8 * kHour, kHour},
      {"double time 1 h, away 2 h", 2 * kHour, kHour, true, 2 * kHour, 0},
      {"clock set back: nothing away", -kHour, 1000, false, 0, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player()->coinJade = Player()->coinMagic = 0;
    Player()->lvPlayer = 2;
    Skills()->mDoubleEarningsTime = c.doubleTime;
    Skills()->mOfflineStartTime = Now() - c.away;
    const auto income = Skills()->QuoteOfflineIncome(Now());
    EXPECT_EQ(income.quotedAtMs, Now());
    EXPECT_EQ(income.spanMs, c.span);
    // The quote counts the double-income time as it stands when the view opens.
    const auto expected = Skills()->GetEanringsByTime(c.span);
    EXPECT_EQ(income.earnings.jadeNum, expected.jadeNum);
    EXPECT_EQ(income.earnings.magicNum, expected.magicNum);
    EXPECT_EQ(Player()->coinJade, 0);  // quoting pays nothing

    engine_->clock().Advance(30);  // the player reads the pop-up for half a minute
    probe->batches = 0;
    bool saved = false;
    const auto paid = Skills()->ClaimOfflineIncome(income, c.video, &saved);
    EXPECT_TRUE(saved);
    EXPECT_EQ(probe->batches, 1);
    const int factor = c.video ? 2 : 1;
    EXPECT_EQ(paid.jadeNum, factor * expected.jadeNum);
    EXPECT_EQ(paid.magicNum, factor * expected.magicNum);
    EXPECT_EQ(Player()->coinJade, paid.jadeNum);
    EXPECT_EQ(Player()->coinMagic, paid.magicNum);
    EXPECT_EQ(Skills()->mDoubleEarningsTime, c.doubleAfter);
    // The next time away counts from the moment the view opened, not from the claim.
    EXPECT_EQ(Skills()->mOfflineStartTime, c.away < 0 ? Now() - 30000 - c.away : income.quotedAtMs);
    // Payment and stamp are stored together.
    EXPECT_NE(Stored("PlayerMain").find("\"coinJade\":" + std::to_string(paid.jadeNum) + ","), std::string::npos);
    EXPECT_NE(Stored("PlayerSkill").find("\"mOfflineStartTime\":" + std::to_string(Skills()->mOfflineStartTime)),
              std::string::npos);
    EXPECT_EQ(Skills()->QuoteOfflineIncome(Now()).spanMs, c.away < 0 ? 0 : 30000);
  }
}

TEST_F(OfflineIncomeTest, AStampMovedOnWhileThePopUpWasOpenStaysWhereItIs) {
  Skills()->mOfflineStartTime = Now() - 2 * kHour;
  const auto income = Skills()->QuoteOfflineIncome(Now());
  engine_->clock().Advance(600);
  Skills()->mOfflineStartTime = Now();  // a pause stamped the time; the resume pays what follows
  Skills()->ClaimOfflineIncome(income, false);
  EXPECT_EQ(Skills()->mOfflineStartTime, Now());
}

TEST_F(OfflineIncomeTest, AClaimWhoseSaveFailsLeavesTheStoreWithNeitherPaymentNorStamp) {
  Skills()->mOfflineStartTime = Now() - kHour;
  Framework::DataSource::UnitEntityManger::Instance()->SaveAll();
  const std::string player = Stored("PlayerMain"), skill = Stored("PlayerSkill");
  const auto income = Skills()->QuoteOfflineIncome(Now());
  ASSERT_GT(income.earnings.jadeNum, 0);
  probe->failAfterWrites = 1;  // the first write of the transaction lands, the second fails
  engine::LogCapture log;
  bool saved = true;
  const auto paid = Skills()->ClaimOfflineIncome(income, false, &saved);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(log.ContainsError("Saving the player data failed"));
  EXPECT_EQ(Stored("PlayerMain"), player);
  EXPECT_EQ(Stored("PlayerSkill"), skill);
  // Both are still due, and the next save writes them together.
  probe->failAfterWrites = -1;
  EXPECT_EQ(Framework::DataSource::UnitEntityManger::Instance()->SaveAll(), 2u);
  EXPECT_NE(Stored("PlayerMain").find("\"coinJade\":" + std::to_string(paid.jadeNum) + ","), std::string::npos);
  EXPECT_NE(Stored("PlayerSkill").find("\"mOfflineStartTime\":" + std::to_string(income.quotedAtMs)),
            std::string::npos);
}

}  // namespace
