/*
 * Checks the player's record: starting values, the three currency balances, levelling up, offline
 * stamina, power, and the unlock and red-dot checks. A record is loaded from an empty store for
 * each test, and tables of cases then set its fields directly before one call. Changes are
 * announced through events, so tests call Drain before they read an event counter. Accepted
 * operations must change balances, lifetime totals and events together; refused ones must leave
 * all of them alone.
 */
#include <climits>

#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Events.h"
#include "tests/data/PlayerDataFixture.h"

namespace {

using Game::Scripts::Entity::PlayerEntity;

class PlayerRecordTest : public pdtest::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    player = std::make_unique<PlayerEntity>();
    player->initByLocal("PlayerMain");
    // Delivers whatever loading has raised, so that a counter created later in a test sees only
    // that test's events.
    Drain();
  }
  void TearDown() override {
    // The record goes before the base fixture takes down what it was built on.
    player.reset();
    PlayerDataTest::TearDown();
  }
  std::unique_ptr<PlayerEntity> player;
};

TEST_F(PlayerRecordTest, NewPlayerDefaults) {
  EXPECT_EQ(player->playerName, "Yumerin001");
  EXPECT_EQ(player->wizardIdForLv, 1001);
  EXPECT_EQ(player->lvPlayer, 1);
  EXPECT_EQ(player->coinPower, 100);
  EXPECT_EQ(player->dailyCheck, "0|0|0|0|0|0|0");
  // The exact stamp relies on the fixture's clock standing at this time.
  EXPECT_EQ(player->timeCreate, "2026-03-01 10:00:00");
  EXPECT_FLOAT_EQ(player->MusicVolume, 0.8f);
  EXPECT_EQ(player->wizardEntity.wizardId, 1001);
  EXPECT_EQ(player->wizardEntity.HpNow(), 100);
  EXPECT_LE(player->playerId.size(), 6u);
  EXPECT_FALSE(player->playerId.empty());
}

// One operation on a record with 50 cultivation, 40 jade and 30 stamina.
TEST_F(PlayerRecordTest, CurrencyChecksTable) {
  enum Op { AddMagic, CutMagic, AddJade, CutJade, AddPower, CutPower };
  struct Case {
    const char* name;
    Op op;
    int value;
    bool accepted;
    int magic, jade, power;       // balances after
    int getMagic, cutMagic, getJade, cutJade;  // lifetime totals after
  } cases[] = {
      {"add magic", AddMagic, 25, true, 75, 40, 30, 25, 0, 0, 0},
      {"add magic zero", AddMagic, 0, true, 50, 40, 30, 0, 0, 0, 0},
      {"add magic negative", AddMagic, -1, false, 50, 40, 30, 0, 0, 0, 0},
      {"cut magic", CutMagic, 20, true, 30, 40, 30, 0, 20, 0, 0},
      {"cut magic exact", CutMagic, 50, true, 0, 40, 30, 0, 50, 0, 0},
      {"cut magic over", CutMagic, 51, false, 50, 40, 30, 0, 0, 0, 0},
      {"cut magic negative", CutMagic, -5, false, 50, 40, 30, 0, 0, 0, 0},
      {"add jade", AddJade, 9, true, 50, 49, 30, 0, 0, 9, 0},
      {"add jade negative", AddJade, -9, false, 50, 40, 30, 0, 0, 0, 0},
      {"cut jade exact", CutJade, 40, true, 50, 0, 30, 0, 0, 0, 40},
      {"cut jade one over", CutJade, 41, false, 50, 40, 30, 0, 0, 0, 0},
      {"add power", AddPower, 5, true, 50, 40, 35, 0, 0, 0, 0},
      {"add power negative", AddPower, -5, false, 50, 40, 30, 0, 0, 0, 0},
      {"cut power zero", CutPower, 0, true, 50, 40, 30, 0, 0, 0, 0},
      {"cut power exact", CutPower, 30, true, 50, 40, 0, 0, 0, 0, 0},
      {"cut power over", CutPower, 31, false, 50, 40, 30, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record for each case keeps lifetime totals from carrying over.
    PlayerEntity p;
    p.coinMagic = 50;
    p.coinJade = 40;
    p.coinPower = 30;
    pdtest::EventCounter sync(Framework::Events::SyncMainPlayer);
    bool result = false;
    switch (c.op) {
      case AddMagic: result = p.AddCoinMagic(c.value); break;
      case CutMagic: result = p.CutCoinMagic(c.value); break;
      case AddJade: result = p.AddCoinJade(c.value); break;
      case CutJade: result = p.CutCoinJade(c.value); break;
      case AddPower: result = p.AddCoinPower(c.value); break;
      case CutPower: result = p.CutCoinPower(c.value); break;
    }
    Drain();
    EXPECT_EQ(result, c.accepted);
    // An accepted amount of zero still raises the event, although no balance moves; a refusal
    // raises none.
    EXPECT_EQ(sync.count, c.accepted ? 1 : 0);
    EXPECT_EQ(p.coinMagic, c.magic);
    EXPECT_EQ(p.coinJade, c.jade);
    EXPECT_EQ(p.coinPower, c.power);
    EXPECT_EQ(p.maxGetCoinMagic, c.getMagic);
    EXPECT_EQ(p.maxCutCoinMagic, c.cutMagic);
    EXPECT_EQ(p.maxGetCoinJade, c.getJade);
    EXPECT_EQ(p.maxCutCoinJade, c.cutJade);
  }
}

TEST_F(PlayerRecordTest, BalancesAndTotalsSaturateAtTheMaximum) {
  PlayerEntity p;
  // Adding 100 would pass the maximum by 90 and overflow; the balance stops at INT_MAX instead.
  // The call still returns true, and the lifetime total is capped separately.
  p.coinMagic = INT_MAX - 10;
  p.maxGetCoinMagic = INT_MAX - 1;
  EXPECT_TRUE(p.AddCoinMagic(100));
  EXPECT_EQ(p.coinMagic, INT_MAX);
  EXPECT_EQ(p.maxGetCoinMagic, INT_MAX);
  p.coinJade = INT_MAX;
  EXPECT_TRUE(p.AddCoinJade(INT_MAX));
  EXPECT_EQ(p.coinJade, INT_MAX);
  EXPECT_EQ(p.maxGetCoinJade, INT_MAX);
  p.maxCutCoinJade = INT_MAX - 3;
  // Spending the full balance leaves 0, while the total of INT_MAX - 3 is capped instead of
  // wrapping.
  EXPECT_TRUE(p.CutCoinJade(INT_MAX));
  EXPECT_EQ(p.coinJade, 0);
  EXPECT_EQ(p.maxCutCoinJade, INT_MAX);
  p.coinPower = INT_MAX - 1;
  EXPECT_TRUE(p.AddCoinPower(5));
  EXPECT_EQ(p.coinPower, INT_MAX);
}

TEST_F(PlayerRecordTest, LevelUpTable) {
  // The price stands in the row of the level being reached. Going from 1 to 2 costs 180, so 200
  // leaves 20; going from 2 to 3 costs 270, so 269 is refused.
  struct Case {
    const char* name;
    int level, magic;
    bool accepted;
    int levelAfter, magicAfter, cutAfter, unitAfter;
  } cases[] = {
      {"pays the next level's price", 1, 200, true, 2, 20, 180, 1002},
      {"exact price", 2, 270, true, 3, 0, 270, 1003},
      {"one short", 2, 269, false, 2, 269, 0, 1002},
      {"negative price refused", 3, 1000, false, 3, 1000, 0, 1003},
      {"no next level row", 4, 1000, false, 4, 1000, 0, 1004},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player->lvPlayer = c.level;
    player->coinMagic = c.magic;
    player->maxCutCoinMagic = 0;
    // The cases share one player, so the unit is set to match the level under test; otherwise a
    // refused case would show the unit left by the case before.
    player->UpdateSkillWizardId(1000 + c.level);
    // With the key removed first, finding it afterwards proves that LevelUp itself wrote the
    // record.
    store->DeleteKey("PlayerMain");
    pdtest::EventCounter sync(Framework::Events::SyncMainPlayer);
    EXPECT_EQ(player->LevelUp(), c.accepted);
    Drain();
    EXPECT_EQ(player->lvPlayer, c.levelAfter);
    EXPECT_EQ(player->coinMagic, c.magicAfter);
    EXPECT_EQ(player->maxCutCoinMagic, c.cutAfter);
    EXPECT_EQ(player->wizardIdForLv, c.unitAfter);
    EXPECT_EQ(sync.count, c.accepted ? 1 : 0);
    // An accepted level-up saves the record at once.
    EXPECT_EQ(store->HasKey("PlayerMain"), c.accepted);
  }
}

TEST_F(PlayerRecordTest, LevelUpRebuildsTheUnitFromTheNewRow) {
  player->coinMagic = 180;
  ASSERT_TRUE(player->LevelUp());
  EXPECT_EQ(player->wizardEntity.wizardId, 1002);
  EXPECT_EQ(player->wizardEntity.hpTop, 120);
  EXPECT_EQ(player->wizardEntity.attackPhys, 12);
  // The rebuilt unit starts at full health of the new level, not at the 100 it had before.
  EXPECT_EQ(player->wizardEntity.HpNow(), 120);
}

TEST_F(PlayerRecordTest, MissingUnitRowGivesAnEmptyUnitAndLogs) {
  engine::LogCapture log;
  player->UpdateSkillWizardId(9999);
  // The requested id is kept even though no row exists for it; only the unit's figures fall to
  // zero.
  EXPECT_EQ(player->wizardIdForLv, 9999);
  EXPECT_EQ(player->wizardEntity.hpTop, 0);
  EXPECT_EQ(player->GetMainPlayerPower(), 0);
  EXPECT_TRUE(log.ContainsError("9999"));
}

TEST_F(PlayerRecordTest, OfflineStaminaTable) {
  // "Role_Strength": 2 stamina per 60 000 ms, cap 100.
  struct Case {
    // Only whole periods count: 239999 ms holds three, so 50 becomes 56. From 95 the same three
    // periods would reach 101 and stop at 100. The cap limits what is granted and never takes away
    // stamina already above it. Forty days are 3456000000 ms, more than a 32-bit int holds, hence
    // the 64-bit argument.
    const char* name;
    int power;
    long long ms;
    int after;
  } cases[] = {
      {"below one period", 50, 59999, 50},
      {"one period", 50, 60000, 52},
      {"three periods, truncating", 50, 3 * 60000 + 59999, 56},
      {"stops at the cap", 95, 3 * 60000, 100},
      {"at the cap", 100, 10 * 60000, 100},
      {"above the cap stays", 130, 10 * 60000, 130},
      {"negative time", 50, -600000, 50},
      {"forty days", 0, 40LL * 24 * 3600 * 1000, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player->coinPower = c.power;
    player->AddOfflinePower(c.ms);
    EXPECT_EQ(player->coinPower, c.after);
  }
}

TEST_F(PlayerRecordTest, PowerWeighsTheUnitByItem1000) {
  // Unit 1001: attackPhys 10, hpTop 100; weights attackPhys 10, hpTop 1: (100 + 100) / 100.
  EXPECT_EQ(player->GetMainPlayerPower(), 2);
}

TEST_F(PlayerRecordTest, RedDotAndUnlockByLevel) {
  player->lvPlayer = 1;
  player->coinMagic = 179;
  EXPECT_FALSE(player->GetReTip_player());
  player->coinMagic = 180;
  EXPECT_TRUE(player->GetReTip_player());
  // The getter also stores its answer in the saved field.
  EXPECT_TRUE(player->redTip_player);
  // Without a next level there is nothing to afford, so the dot stays off whatever the balance.
  player->lvPlayer = 4;  // no row for level 5
  EXPECT_FALSE(player->GetReTip_player());

  // "Function_Role": no tower, level 5.
  player->lvPlayer = 4;
  EXPECT_FALSE(player->GetIsCanUse_js());
  EXPECT_EQ(player->CanTip_js, "角色等级达到5级解锁");
  player->lvPlayer = 5;
  EXPECT_TRUE(player->GetIsCanUse_js());
}

class PlayerRecordMissingRowsTest : public PlayerRecordTest {
 protected:
  // Leaves out the stamina setting, the weights of item 1000, the row of level 2 and the unlock
  // rules, so each lookup in the test below misses.
  const char* Config() const override {
    return R"({"wizardList": [{"wizardId": 1001, "type": 1, "hpTop": 5}], "levelList": [{"lv": "1"}]})";
  }
};

TEST_F(PlayerRecordMissingRowsTest, MissingRowsAreLoggedAndGrantNothing) {
  engine::LogCapture log;
  player->coinPower = 10;
  // An hour would be sixty periods at the usual rate, but without the row nothing is granted.
  player->AddOfflinePower(3600000);
  EXPECT_EQ(player->coinPower, 10);
  EXPECT_TRUE(log.ContainsError("Role_Strength"));
  EXPECT_EQ(player->GetMainPlayerPower(), 0);
  EXPECT_TRUE(log.ContainsError("1000"));
  player->coinMagic = 1000;
  EXPECT_FALSE(player->LevelUp());
  EXPECT_FALSE(player->GetReTip_player());
  EXPECT_FALSE(player->GetIsCanUse_js());
  EXPECT_TRUE(log.ContainsError("Function_Role"));
}

}  // namespace
