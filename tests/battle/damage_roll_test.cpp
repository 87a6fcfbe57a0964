/*
 * Checks the number, kind and life loss of an attack by feeding it a fixed list of rolls in place
 * of random ones. Base gives both units and the skill known stats, a row or test changes a few of
 * them, and AttackExecute then returns the event arguments and lowers the target's life. The hurt
 * events wait in a queue until Drain delivers them, so a test drains before it looks at
 * events->hurts. The last test uses the engine's own rolls and checks only the range of the
 * result.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/battle/BattleFixture.h"

namespace {

using Framework::DataConfig::CsvSkill;
using Game::Scripts::Entity::WizardEntity;
using Game::Scripts::Game::Define::HurtType;

constexpr int kNo = 9999;  // a roll that beats no rate below 10000

// One row of the table: what to change from the base stats, the rolls to feed in, and the result
// to expect. A null setup leaves the base stats as they are.
struct RollCase {
  const char* name;
  std::function<void(WizardEntity& source, WizardEntity& target, CsvSkill& skill)> setup;
  // The list must be exactly as long as the attack needs, because the loop checks that no roll is
  // left over. A dodge ends after one roll, a triple skips the double roll, and an attack that
  // falls to the floor of 1 never takes the last one.
  std::vector<int> rolls;  // dodge, triple, [double], [90..99]
  HurtType type;
  int number;
};

// The expected numbers in the tests rest on these stats, so changing one shifts them all: the base
// hit comes to 90, and a last roll of 90 turns it into 81.
class DamageRollTest : public bttest::UnitTest {
 protected:
  // Source attackPhys 100; target defenPhys 40 and 500 life; skill attackPhys 10.
  void Base(WizardEntity& source, WizardEntity& target, CsvSkill& skill) {
    source.wizardId = 1001;
    // The four ids differ from each other, so a mix-up of source and target, or of the two kinds
    // of id, shows in the checks.
    source.WizardEntityId = 11;
    source.attackPhys = 100;
    target.wizardId = 5001;
    target.WizardEntityId = 22;
    target.defenPhys = 40;
    target.hpTop = 500;
    // Comes after hpTop is set, since the tests count on the target starting with its full 500
    // life.
    target.ResetHpValue();
    skill.skillId = 900;
    skill.attackPhys = 10;
  }
};

TEST_F(DamageRollTest, RollsOfTheTable) {
  // The last roll is a percentage and the product is cut to a whole number: 90 x 99 / 100 = 89.1
  // gives 89, and the fire row's 47 x 90 / 100 = 42.3 gives 42. An element replaces the physical
  // values instead of adding to them, so the fire and poison rows ignore the skill's physical 10.
  const std::vector<RollCase> cases = {
      {"plain hit, lowest roll: 100 - 40/2 + 10 = 90, x 0.90", nullptr, {kNo, kNo, kNo, 90}, HurtType::Attack, 81},
      {"plain hit, highest roll", nullptr, {kNo, kNo, kNo, 99}, HurtType::Attack, 89},
      {"dodge: the roll is below the rate",
       [](auto&, auto& t, auto&) { t.defenSuccess = 5000; }, {4999}, HurtType::AttackIgnore, 1},
      {"no dodge when the roll equals the rate",
       [](auto&, auto& t, auto&) { t.defenSuccess = 5000; }, {5000, kNo, kNo, 90}, HurtType::Attack, 81},
      {"rate 1 never dodges", [](auto&, auto& t, auto&) { t.defenSuccess = 1; }, {1, kNo, kNo, 90}, HurtType::Attack, 81},
      {"triple hit: 300 - 20 + 10", [](auto& s, auto&, auto&) { s.attackThree = 10000; }, {kNo, 1, 90},
       HurtType::Attack3, 261},
      {"double hit, rolled only without a triple: 200 - 20 + 10",
       [](auto& s, auto&, auto&) { s.attackTwo = 10000; }, {kNo, kNo, 1, 90}, HurtType::Attack2, 171},
      {"fire decides over physical: 50 - 20/2 + 7",
       [](auto& s, auto& t, auto& k) { s.attackFir = 50; t.defenFir = 20; k.attackFir = 7; }, {kNo, kNo, kNo, 90},
       HurtType::Attack, 42},
      {"ice: 60 - 0 + 5", [](auto& s, auto&, auto& k) { s.attackIce = 60; k.attackIce = 5; k.attackPhys = 0; },
       {kNo, kNo, kNo, 90}, HurtType::Attack, 58},
      {"poison is the last element: 80 - 30/2 + 3",
       [](auto& s, auto& t, auto& k) { s.attackRay = 80; t.defenRay = 30; k.attackRay = 3; }, {kNo, kNo, kNo, 99},
       HurtType::Attack, 67},
      {"a skill without attack values deals 0", [](auto&, auto&, auto& k) { k.attackPhys = 0; }, {kNo, kNo, kNo, 99},
       HurtType::Attack, 0},
      {"heavy defence deals exactly 1, no fourth roll", [](auto&, auto& t, auto&) { t.defenPhys = 1000; },
       {kNo, kNo, kNo}, HurtType::Attack, 1},
      {"attackMore 9999 adds nothing", [](auto& s, auto&, auto&) { s.attackMore = 9999; }, {kNo, kNo, kNo, 90},
       HurtType::Attack, 81},
      {"attackMore 10000 doubles the attack part", [](auto& s, auto&, auto&) { s.attackMore = 10000; },
       {kNo, kNo, kNo, 90}, HurtType::Attack, 171},
      {"attackIgnore 10000 on the target removes the attack part",
       [](auto&, auto& t, auto&) { t.attackIgnore = 10000; }, {kNo, kNo, kNo}, HurtType::Attack, 1},
      {"defenIgnore 10000 removes defence: 100 + 10", [](auto& s, auto&, auto&) { s.defenIgnore = 10000; },
       {kNo, kNo, kNo, 90}, HurtType::Attack, 99},
      {"defenIgnore 20000 turns defence into a bonus: 100 + 20 + 10",
       [](auto& s, auto&, auto&) { s.defenIgnore = 20000; }, {kNo, kNo, kNo, 90}, HurtType::Attack, 117},
      {"added damage and absorption: 100 - 20 + 5 - 3 + 10",
       [](auto& s, auto& t, auto&) { s.attackHpMore = 5; t.attackLearn = 3; }, {kNo, kNo, kNo, 90}, HurtType::Attack,
       82},
      {"products wrap at 32 bits: 3 x 10^9 reads as a negative attack, so the floor of 1",
       [](auto& s, auto& t, auto&) { s.attackPhys = 1000000000; s.attackThree = 10000; t.defenPhys = 0; },
       {kNo, 1}, HurtType::Attack3, 1},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh units for each row, so neither lost life nor changed stats carry over to the next.
    WizardEntity source, target;
    CsvSkill skill;
    Base(source, target, skill);
    if (c.setup) c.setup(source, target, skill);
    bttest::ScriptedRolls rolls(c.rolls);
    auto args = WizardEntity::AttackExecute(&source, &target, &skill, rolls);
    ASSERT_NE(args, nullptr);
    // Proves that the attack took the expected number of rolls; a skipped or reordered step would
    // leave some behind.
    EXPECT_EQ(rolls.Left(), 0u);
    EXPECT_EQ(args->HurtType, c.type);
    EXPECT_EQ(args->Number, c.number);
    // A dodge reports the number 1 but costs no life, so the number can't simply be subtracted for
    // that type.
    const int expectedHp = c.type == HurtType::AttackIgnore ? 500 : 500 - c.number;
    EXPECT_EQ(target.HpNow(), expectedHp);
    EXPECT_EQ(args->SourceWizardId, 1001);
    EXPECT_EQ(args->TargetWizardId, 5001);
    EXPECT_EQ(args->SourceWizardEntityId, 11);
    EXPECT_EQ(args->TargetWizardEntityId, 22);
    EXPECT_EQ(args->SkillId, 900);
  }
  Drain();
  EXPECT_EQ(events->hurts.size(), cases.size());  // every roll, dodges and zero hits too
}

TEST_F(DamageRollTest, MissingPartsSendNothing) {
  WizardEntity a, b;
  CsvSkill skill;
  // The script is empty because an attack with a missing part has to give up before its first
  // roll.
  bttest::ScriptedRolls rolls({});
  EXPECT_EQ(WizardEntity::AttackExecute(nullptr, &b, &skill, rolls), nullptr);
  EXPECT_EQ(WizardEntity::AttackExecute(&a, nullptr, &skill, rolls), nullptr);
  EXPECT_EQ(WizardEntity::AttackExecute(&a, &b, nullptr, rolls), nullptr);
  Drain();
  EXPECT_TRUE(events->hurts.empty());
}

TEST_F(DamageRollTest, ShieldsAbsorbFullyAndPartly) {
  struct Case {
    const char* name;
    int buffId;
    int damageRoll;  // 90: 81 damage
    int poolBefore;
    bool removed;
    // Compared only when the shield stays on; in the row where it is removed the value is not
    // read.
    int poolAfter;
  };
  // Buff 6 is a stat-kind shield of 50, buff 5 a stun-kind shield of 50.
  const Case cases[] = {
      {"a pool larger than the hit keeps what is left", 6, 90, 100, false, 19},
      {"a hit equal to the pool leaves it lying at 0", 6, 90, 81, false, 0},
      {"a hit beyond the pool takes the shield off; the rest is lost", 6, 90, 50, true, 0},
      // The stun kind lowers the carrier's absorption by its pool while it lies: 90 + 50 = 140, 126.
      {"a stun-kind shield is never taken off by hits", 5, 90, 50, false, -76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WizardEntity source, target;
    CsvSkill skill;
    Base(source, target, skill);
    auto shield = Buff(c.buffId);
    // The pool replaces the buff's own 50 before the buff is added. Each plain hit of 81 is taken
    // from it: 100 leaves 19 and 81 leaves 0, while 50 is too small and the shield goes.
    shield->attackLearn = c.poolBefore;
    target.AddBuffByEntity(std::to_string(c.buffId), shield);
    bttest::ScriptedRolls rolls({kNo, kNo, kNo, c.damageRoll});
    auto args = WizardEntity::AttackExecute(&source, &target, &skill, rolls);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->HurtType, HurtType::AttackIgnore);
    // The life stays whole even when the pool is smaller than the hit: with 50 against 81, the
    // other 31 do not reach the target.
    EXPECT_EQ(target.HpNow(), 500);
    EXPECT_EQ(target.HasBuff(std::to_string(c.buffId)), !c.removed);
    if (!c.removed) {
      EXPECT_EQ(shield->attackLearn, c.poolAfter);
    }
  }
}

TEST_F(DamageRollTest, AShieldAtZeroNoLongerAbsorbs) {
  WizardEntity source, target;
  CsvSkill skill;
  Base(source, target, skill);
  auto shield = Buff(6);
  shield->attackLearn = 0;  // emptied earlier
  target.AddBuffByEntity("6", shield);
  bttest::ScriptedRolls rolls({kNo, kNo, kNo, 90});
  auto args = WizardEntity::AttackExecute(&source, &target, &skill, rolls);
  // Unlike a pool that this very hit brings to 0, one that was already at 0 stops nothing, and the
  // full 81 lands.
  EXPECT_EQ(args->HurtType, HurtType::Attack);
  EXPECT_EQ(target.HpNow(), 500 - 81);
}

TEST_F(DamageRollTest, AKillReportsOneDeathAfterTheHurtIsQueued) {
  WizardEntity source, target;
  CsvSkill skill;
  Base(source, target, skill);
  // Less than the 81 of the coming hit, so the first attack kills and the life has to stop at 0
  // instead of reaching -31.
  target.SetHpNow(50);
  int deaths = 0;
  size_t queuedAtDeath = 0;
  target.OnWizardDead = [&] {
    ++deaths;
    queuedAtDeath = Framework::Manager::EventManager::Instance()->QueuedCount();
  };
  // Four rolls for each of the two attacks, which read from the same script in turn.
  bttest::ScriptedRolls rolls({kNo, kNo, kNo, 90, kNo, kNo, kNo, 90});
  WizardEntity::AttackExecute(&source, &target, &skill, rolls);
  EXPECT_EQ(target.HpNow(), 0);
  EXPECT_EQ(deaths, 1);
  // The hurt event was already in the queue when the death callback ran, so listeners hear of the
  // hit before anything the callback queues.
  EXPECT_EQ(queuedAtDeath, 1u);
  // A second hit on the fallen unit reports the hit, not a second death.
  auto again = WizardEntity::AttackExecute(&source, &target, &skill, rolls);
  EXPECT_EQ(again->Number, 81);
  EXPECT_EQ(target.HpNow(), 0);
  EXPECT_EQ(deaths, 1);
  Drain();
  EXPECT_EQ(events->hurts.size(), 2u);
}

TEST_F(DamageRollTest, TheEngineRollsStayInTheirRanges) {
  WizardEntity source, target;
  CsvSkill skill;
  Base(source, target, skill);
  // Enough life for the whole loop: 200 hits of at most 89 take 17800.
  target.hpTop = 1000000;
  target.ResetHpValue();
  for (int i = 0; i < 200; ++i) {
    auto args = WizardEntity::AttackExecute(&source, &target, &skill);
    ASSERT_NE(args, nullptr);
    // The bounds are the base hit of 90 at the lowest and highest last roll, 90 and 99 percent.
    EXPECT_GE(args->Number, 81);
    EXPECT_LE(args->Number, 89);
  }
}

}  // namespace
