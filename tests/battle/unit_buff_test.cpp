/*
 * Lays numbered buffs on one unit, moves time on by hand and compares the unit's stats, life and
 * buff table with plain arithmetic. UpdateBuffCd drives expiry and ticks, while RemoveBuff ends a
 * buff early. What was reported is read from the recorder in events, after a Drain. The ids passed
 * to Lay pick rows of the test tables, so the expected numbers depend on those rows.
 */
#include <string>
#include <vector>

#include "tests/battle/BattleFixture.h"

namespace {

using Game::Scripts::Entity::WizardBuffEntity;
using Game::Scripts::Entity::WizardEntity;
using Game::Scripts::Game::Define::HurtType;

class UnitBuffTest : public bttest::UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    // The row is loaded first and two stats are then set by hand to nonzero values, so a buff's
    // end that cleared a stat instead of restoring it would show up.
    unit.InitFromCsv(Tables().GetWizardById(5001));
    unit.defenPhys = 5;
    unit.attackLearn = 7;
  }
  WizardEntity unit;
};

TEST_F(UnitBuffTest, StatBuffsComeAndGoWithTheirTimeAndARefreshDoesNotStack) {
  Lay(unit, 1);  // attackPhys +50, hpTop +20 for 1 s
  Lay(unit, 2);  // defenPhys +30 for 1 s
  EXPECT_EQ(unit.attackPhys, 50);
  EXPECT_EQ(unit.hpTop, 1030);
  EXPECT_EQ(unit.defenPhys, 35);
  // Both buffs have 0.4 s left after this. The refresh puts buff 1 back to 1 s, so the second step
  // ends only buff 2 and the third ends buff 1.
  unit.UpdateBuffCd(0.6f);
  Lay(unit, 1);  // present: only its timers restart
  EXPECT_EQ(unit.attackPhys, 50);
  std::vector<int> expired;
  unit.OnCdOverFormBuff = [&](WizardBuffEntity& b) { expired.push_back(b.buffId); };
  unit.UpdateBuffCd(0.6f);  // buff 2 runs out during the walk; buff 1 was refreshed
  EXPECT_FALSE(unit.HasBuff("2"));
  EXPECT_TRUE(unit.HasBuff("1"));
  EXPECT_EQ(unit.defenPhys, 5);
  unit.UpdateBuffCd(0.6f);
  EXPECT_FALSE(unit.HasBuff("1"));
  EXPECT_EQ(unit.attackPhys, 0);
  EXPECT_EQ(unit.hpTop, 1010);
  EXPECT_EQ(expired, (std::vector<int>{2, 1}));
  EXPECT_EQ(unit.attackLearn, 7);
  Drain();
  // Three Lay calls give two entries: the refresh is not reported as a new buff.
  EXPECT_EQ(events->added, (std::vector<int>{1, 2}));
  EXPECT_EQ(events->removed, (std::vector<int>{2, 1}));
}

TEST_F(UnitBuffTest, BuffsExpiringInOneStepAreAllGoneAfterIt) {
  Lay(unit, 1);
  Lay(unit, 2);
  Lay(unit, 8);  // no duration: expires in the first step
  // The three buffs end during the same walk, so removing one must not make the walk skip its
  // neighbour.
  unit.UpdateBuffCd(1.5f);
  EXPECT_TRUE(unit.dicBuff.Empty());
  Drain();
  EXPECT_EQ(events->removed.size(), 3u);
  EXPECT_TRUE(events->hurts.empty());  // none of them ticks
}

TEST_F(UnitBuffTest, AFreedSlotIsTakenByTheNextBuff) {
  Lay(unit, 1);
  Lay(unit, 2);
  Lay(unit, 3);
  // Buff 4 takes the slot buff 2 left, so a walk meets 4 before 3 although 3 was laid earlier.
  ASSERT_TRUE(unit.RemoveBuff("2"));
  Lay(unit, 4);
  std::vector<std::string> order;
  for (const auto& slot : unit.dicBuff.Slots())
    if (slot.buff) order.push_back(slot.key);
  EXPECT_EQ(order, (std::vector<std::string>{"1", "4", "3"}));
}

TEST_F(UnitBuffTest, RemovingAnAbsentBuffIsRefused) {
  EXPECT_FALSE(unit.RemoveBuff("99"));
  Drain();
  EXPECT_TRUE(events->removed.empty());
}

TEST_F(UnitBuffTest, DamageTicksReportAndLeaveLife) {
  Lay(unit, 3);  // 4 + 3 + 2 + 1 every 0.5 s
  unit.SetHpNow(600);
  // Elapsed time goes 0.3, 0.6 (tick, back to 0), 0.3, 0.6 (tick).
  for (int i = 0; i < 4; ++i) unit.UpdateBuffCd(0.3f);  // crosses 0.5 twice (the overshoot is dropped)
  Drain();
  ASSERT_EQ(events->hurts.size(), 2u);
  for (const auto& h : events->hurts) {
    EXPECT_EQ(h.HurtType, HurtType::BuffHurt);
    EXPECT_EQ(h.Number, 10);
    EXPECT_EQ(h.SkillId, 3);
    EXPECT_EQ(h.SourceWizardEntityId, unit.WizardEntityId);
    EXPECT_EQ(h.TargetWizardEntityId, unit.WizardEntityId);
  }
  // A damage tick only reports its hurt; UpdateBuffCd itself takes nothing from life.
  EXPECT_EQ(unit.HpNow(), 600);
}

TEST_F(UnitBuffTest, HealTicksRoundHalfToEvenAndStopAtTheTop) {
  Lay(unit, 4);  // 500 / 10000 of hpTop 1010 = 50.5 every second
  unit.SetHpNow(900);
  unit.UpdateBuffCd(1.01f);
  // 50.5 rounds to the even 50, hence 900 + 50.
  EXPECT_EQ(unit.HpNow(), 950);
  unit.SetHpNow(1000);
  unit.UpdateBuffCd(1.01f);
  EXPECT_EQ(unit.HpNow(), 1010);
  Drain();
  ASSERT_EQ(events->hurts.size(), 2u);
  EXPECT_EQ(events->hurts[0].HurtType, HurtType::HpRestore);
  EXPECT_EQ(events->hurts[0].Number, 50);
  EXPECT_EQ(events->hurts[1].Number, 50);  // the full amount, above the cap
  // 51.5 rounds up to the even 52.
  unit.hpTop = 1030;
  // From 0 the new life is the healed amount itself.
  unit.SetHpNow(0);
  unit.UpdateBuffCd(1.01f);
  EXPECT_EQ(unit.HpNow(), 52);
}

TEST_F(UnitBuffTest, ShieldsOfEveryKindGiveBackWhatTheyTookWhenTheyEnd) {
  // Kind 0 adds and takes off its pool with its stats; kind 3 lowers absorption while it lies.
  Lay(unit, 6);
  EXPECT_EQ(unit.attackLearn, 7);
  Lay(unit, 7);
  EXPECT_EQ(unit.attackLearn, 7 - 40);
  unit.GetBuff("7")->attackLearn = 15;  // hits took 25 of it
  // The end adds the whole 40 to -33. Adding only the 15 still left would give -18.
  ASSERT_TRUE(unit.RemoveBuff("7"));
  EXPECT_EQ(unit.attackLearn, 7);
  unit.GetBuff("6")->attackLearn = 0;
  ASSERT_TRUE(unit.RemoveBuff("6"));
  EXPECT_EQ(unit.attackLearn, 7);
}

TEST_F(UnitBuffTest, AStunKindBuffStunsAndTheTableOrderPicksTheShield) {
  EXPECT_FALSE(unit.HasVertigoBuff());
  Lay(unit, 6);
  Lay(unit, 5);
  EXPECT_TRUE(unit.HasVertigoBuff());
  EXPECT_EQ(unit.GetBuffIsAttackLearn()->buffId, 6);
  unit.UpdateBuffCd(1.6f);  // the stun lasts 1.5 s
  EXPECT_FALSE(unit.HasVertigoBuff());
}

TEST_F(UnitBuffTest, ACopyCarriesItsOwnBuffs) {
  Lay(unit, 1);
  WizardEntity copy = unit;
  // Expiry in the copy must take the 50 from the copy's own attackPhys and leave the original's
  // table alone.
  copy.UpdateBuffCd(2.0f);
  EXPECT_FALSE(copy.HasBuff("1"));
  EXPECT_EQ(copy.attackPhys, 0);
  EXPECT_TRUE(unit.HasBuff("1"));
  EXPECT_EQ(unit.attackPhys, 50);
}

TEST_F(UnitBuffTest, DestroyEndsBuffsAndSkillsSilently) {
  Lay(unit, 1);
  Drain();
  unit.DestroyWizardEntity();
  EXPECT_TRUE(unit.dicBuff.Empty());
  EXPECT_TRUE(unit.listWizardSkill.empty());
  EXPECT_EQ(unit.attackPhys, 50);  // no stats taken back
  // Drained again, so that a removal queued by the destruction would be seen.
  Drain();
  EXPECT_TRUE(events->removed.empty());
}

}  // namespace
