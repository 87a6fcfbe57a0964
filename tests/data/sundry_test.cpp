/*
 * Checks chest timers, dungeon entries, feature locks and daily allowances by writing the record's
 * fields, calling its methods and reading the results back. Cutting by key also takes from the
 * bag, chest openings are counted in the quest record too, and the dungeon and chest locks depend
 * on the main-line level in the settings. Daily refills show up after a load, so that test saves,
 * restarts under another clock and loads again. Times are in milliseconds.
 */
#include <string>

#include "data/DataSource/SettingManager.h"
#include "data/DataSource/UnitEntityManger.h"
#include "data/Entity/MainQuestEntity.h"
#include "engine/core/Log.h"
#include "tests/data/ItemFixture.h"

namespace {

using Game::Scripts::Entity::TreasureBoxType;

class SundryTest : public pdtest::ItemDataTest {
 protected:
  // Replaces the whole bag with one stack of n golden keys, or empties it when n is 0. The count
  // goes on a clone, not on the row itself.
  void Keys(int n) {
    bag().m_allItemList.clear();
    if (n > 0) {
      auto key = Row(1005).Clone();
      key.currentItemNum = n;
      bag().m_allItemList.push_back(key);
    }
  }
  void Chests(int mu, int yin, int jin) {
    sundry().timeMuBaoXiang = mu;
    sundry().timeYinBaoXiang = yin;
    sundry().timeJinBaoXiang = jin;
  }
  // Saves, stops the game and starts it again at `now`.
  void RestartAt(const char* now) {
    ASSERT_TRUE(ds->saveAll());
    Restart();
    // The clock must be set before InIt, since loading compares the saved day with today. ds is
    // then fetched anew for the restarted game.
    engine_->clock().SetSimulatedLocal(now);
    ds = Framework::DataSource::LobbyDS::Instance();
    ds->InIt();
  }
};

TEST_F(SundryTest, CountdownsBySecondsAndTimeAway) {
  Chests(500, 2500, 0);
  sundry().ShowAddPowerTime(1500);
  sundry().OnTimerCut1000();
  EXPECT_EQ(sundry().timeMuBaoXiang, 0);
  EXPECT_EQ(sundry().timeYinBaoXiang, 1500);
  EXPECT_EQ(sundry().addPlayerPowerTime, 500u);
  sundry().OnTimerCut1000();
  EXPECT_EQ(sundry().addPlayerPowerTime, 0u);

  Chests(7200000, 7200000, 7200000);
  // Forty days are 3,456,000,000 ms, more than an int holds, so the cut returned is capped at
  // 2147483647. The LL suffix keeps the product itself in 64 bits.
  const int64_t fortyDays = 40LL * 24 * 3600 * 1000;
  EXPECT_EQ(sundry().CutOfflineTime(fortyDays), 2147483647);
  EXPECT_TRUE(sundry().GetReTip_bx());
  EXPECT_FALSE(sundry().IsAllGetTime());
  EXPECT_EQ(sundry().CutOfflineTime(-5000), 0) << "a clock set back cuts nothing";
}

TEST_F(SundryTest, TheBreakthroughWaitRunsOnlyAtLevelsOfTen) {
  for (int level : {39, 40}) {
    SCOPED_TRACE(level);
    player().lvPlayer = level;
    sundry().SetPlayerUpgradeTime(10000);
    sundry().OnTimerCut1000();
    sundry().CutOfflineTime(3000);
    // At 40 the tick takes 1000 and the time away 3000, so 10000 becomes 6000; at 39 neither
    // touches the wait.
    EXPECT_EQ(sundry().timePlayerUpgradeTime, level == 40 ? 6000 : 10000);
  }
}

TEST_F(SundryTest, GoldenKeysAndVideosCutEveryChest) {
  Keys(1);
  Chests(7200000, 1000000, 0);
  // One key takes 3600000 ms off each chest: 7200000 goes to 3600000, while 1000000 stops at 0.
  ASSERT_TRUE(sundry().SetBaoXianLeaveTimeByTicket());
  EXPECT_EQ(sundry().GetBaoXiangLeaveTime(TreasureBoxType::Mu), 3600000);
  EXPECT_EQ(sundry().GetBaoXiangLeaveTime(TreasureBoxType::Yin), 0);
  EXPECT_EQ(sundry().GetBaoXiangLeaveTime(TreasureBoxType::Jin), 0);
  EXPECT_EQ(bag().GetItemNumByItemID(1005), 0);

  EXPECT_FALSE(sundry().SetBaoXianLeaveTimeByTicket()) << "no key held";
  EXPECT_EQ(sundry().timeMuBaoXiang, 3600000);
  ASSERT_TRUE(sundry().SetBaoXianLeaveTimeByPlay());
  EXPECT_EQ(sundry().timeMuBaoXiang, 0);

  sundry().SetBaoXianLeaveTime(TreasureBoxType::Yin, -4);
  EXPECT_EQ(sundry().timeYinBaoXiang, 0);
  sundry().SetBaoXianLeaveTime(TreasureBoxType::None, 99);
  EXPECT_EQ(sundry().GetBaoXiangLeaveTime(TreasureBoxType::None), 0);
  Chests(1, 1, 1);
  // True while every chest still has time to run, here 1 ms; with all three at 0 it was false and
  // the red dot was on.
  EXPECT_TRUE(sundry().IsAllGetTime());
  EXPECT_FALSE(sundry().GetReTip_bx());
  EXPECT_FALSE(sundry().redTip_bx);
}

TEST_F(SundryTest, OpeningChestsCountsHereAndInTheQuests) {
  auto& quest = *ds->mainQuest();
  sundry().AddOpenBoxTimeByType(TreasureBoxType::Jin);
  sundry().AddOpenBoxTimeByType(TreasureBoxType::Mu);
  sundry().AddOpenBoxTimeByType(TreasureBoxType::None);
  EXPECT_EQ(sundry().maxOpenBoxJin, 1);
  EXPECT_EQ(quest.kaibaoxiang_jin, 1);
  EXPECT_EQ(quest.mJinBaoXiangDayTime, 1);
  EXPECT_EQ(sundry().maxOpenBoxMu, 1);
  EXPECT_EQ(quest.mMuBaoXiangDayTime, 1);
  EXPECT_EQ(sundry().maxOpenBoxYin + quest.kaibaoxiang_yin + quest.mYinBaoXiangDayTime, 0);
}

TEST_F(SundryTest, DungeonEntriesByTowerType) {
  const std::pair<int, int> expected[] = {{2, 4}, {3, 3}, {4, 5}, {5, 2}, {1, 0}, {6, 0}};
  for (const auto& [type, entries] : expected) EXPECT_EQ(sundry().GetCanUseTimeByTowerType(type), entries) << type;
  sundry().SetCanUseTimeByTowerType(5, 9);
  // Type 7 has no counter: setting it is ignored and reading it gives 0, like types 1 and 6.
  sundry().SetCanUseTimeByTowerType(7, 9);
  EXPECT_EQ(sundry().canUseTimeGuMu, 9);
  EXPECT_EQ(sundry().GetCanUseTimeByTowerType(7), 0);
}

TEST_F(SundryTest, DungeonLocksTable) {
  struct Case {
    int stage;  // the main-line level reached
    int tower;
    bool locked;
    const char* tip;
  } cases[] = {
      {10003, 30005, false, "通过主线关卡第1章-第2关解锁"},
      {10002, 30005, true, "通过主线关卡第1章-第2关解锁"},
      {10101, 30005, false, "通过主线关卡第1章-第2关解锁"},
      {10101, 30060, true, "正在玩命开放中，敬请期待"},  // the rule names no tower
      {10003, 30101, false, "通过主线关卡第1章-第1关解锁"},
      {10101, 40001, true, "正在玩命开放中，敬请期待"},   // no rule at all
      {10101, 29999, true, ""},
      {10101, 50001, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " " + std::to_string(c.tower));
    Framework::DataSource::SettingManager::Instance()->SetInt("local_save_game_level", c.stage);
    // Returns true while the tower is locked, the reverse of GetIsCanUse_JH and GetIsCanUse_bx. At
    // 10002 tower 30005 is still locked, as that level has to be passed first; 10003 opens it.
    EXPECT_EQ(sundry().GetIsCanUse_fb(c.tower), c.locked);
    EXPECT_EQ(sundry().GetNotUseTip_fb(c.tower), c.tip);
  }
}

TEST_F(SundryTest, DailyResetsTable) {
  struct Case {
    const char* name;
    int storedDay;
    const char* now;
    bool reset;
    int dayAfter;
  } cases[] = {
      {"later the same day", 20260301, "2026-03-01T23:59:00", false, 20260301},
      {"after midnight", 20260301, "2026-03-02T00:00:01", true, 20260302},
      {"across New Year", 20261231, "2027-01-01T08:00:00", true, 20270101},
      {"a day saved under a clock set forward", 20260305, "2026-03-01T12:00:00", false, 20260301},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sundry().mDay = c.storedDay;
    // Zeros differ from the refills of 5, 2 and 3, so a reset can't go unnoticed. RestartAt saves
    // them together with the stored day.
    sundry().maxDH_1 = 0;
    sundry().maxDH_4 = 0;
    sundry().canUseTimeShiLian = 0;
    RestartAt(c.now);
    EXPECT_EQ(sundry().maxDH_1, c.reset ? 5 : 0);
    EXPECT_EQ(sundry().maxDH_4, c.reset ? 2 : 0);
    EXPECT_EQ(sundry().canUseTimeShiLian, c.reset ? 3 : 0);
    EXPECT_EQ(sundry().mDay, c.dayAfter);
  }
  // The day after the clock came back resets as usual instead of waiting for the day saved.
  sundry().maxDH_1 = 0;
  RestartAt("2026-03-02T09:00:00");
  EXPECT_EQ(sundry().maxDH_1, 5);
  EXPECT_EQ(sundry().mDay, 20260302);
}

TEST_F(SundryTest, ChestAndAdventureLocks) {
  player().lvPlayer = 1;
  EXPECT_FALSE(sundry().GetIsCanUse_JH());
  EXPECT_EQ(sundry().CanTip_jh, "角色等级达到3级解锁");
  Framework::DataSource::SettingManager::Instance()->SetInt("local_save_game_level", 10002);
  EXPECT_FALSE(sundry().GetIsCanUse_bx());
  EXPECT_EQ(sundry().CanTip_bx, "通过主线关卡第1章-第2关解锁");
}

// Without the golden-key rule a key is never spent for nothing.
class NoKeyRuleTest : public SundryTest {
 protected:
  const char* Config() const override {
    static const std::string text = [] {
      auto doc = nlohmann::ordered_json::parse(pdtest::ItemConfigText());
      auto& coefs = doc["coefList"];
      // erase returns the next element and invalidates the old end, so the step is taken in the
      // body and end() is read anew each round.
      for (auto it = coefs.begin(); it != coefs.end();)
        it = (*it)["coefId"] == "Box_GoldenKey" ? coefs.erase(it) : it + 1;
      return doc.dump();
    }();
    // The text is static because the caller gets a bare pointer, which must outlive this call.
    return text.c_str();
  }
};

TEST_F(NoKeyRuleTest, TheKeyIsKept) {
  Keys(2);
  Chests(5000, 5000, 5000);
  engine::LogCapture log;
  // Both ways of cutting depend on the same rule. Without it they return false with the keys and
  // the chest times unchanged, and the error log names the rule.
  EXPECT_FALSE(sundry().SetBaoXianLeaveTimeByTicket());
  EXPECT_FALSE(sundry().SetBaoXianLeaveTimeByPlay());
  EXPECT_EQ(bag().GetItemNumByItemID(1005), 2);
  EXPECT_EQ(sundry().timeMuBaoXiang, 5000);
  EXPECT_TRUE(log.ContainsError("Box_GoldenKey"));
}

}  // namespace
