/*
 * Checks how a unit's skill list is filled, cooled down and replaced, and which skills a player's
 * saved counters unlock. The first fixture works on units built from table rows: InitFromCsv sets
 * the starting cooldowns, UpdateSkillCd lowers them and the two getters judge readiness from them.
 * The second works on SkillEntity alone, where unlocking and kill counting depend on plain
 * counters that the tests set directly.
 */
#include <set>
#include <vector>

#include "data/Entity/BattleIds.h"
#include "data/Entity/SkillEntity.h"
#include "tests/battle/BattleFixture.h"

namespace {

using Framework::DataConfig::CsvSkill;
using Game::Scripts::Entity::SkillEntity;
using Game::Scripts::Entity::WizardEntity;
using Game::Scripts::Entity::WizardSkillEntity;

class UnitSkillTest : public bttest::UnitTest {};

TEST_F(UnitSkillTest, FillingReadiesTheBasicAttacks) {
  struct Case {
    int wizardId;
    std::vector<float> cdNow;
  };
  const Case cases[] = {
      {5001, {0.0f, 2.0f}},                          // fewer than six skills: only skill 0 ready
      {5002, {0.0f, 0.0f, 0.0f, 4.0f, 4.0f, 4.0f}},  // six or more: skills 0 to 2
      {5003, {0.0f, 2.0f}},                          // an id without a row is skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wizardId);
    WizardEntity unit;
    unit.InitFromCsv(Tables().GetWizardById(c.wizardId));
    // Stops the test on a wrong length, since the loop below indexes the list by the expected
    // count.
    ASSERT_EQ(unit.listWizardSkill.size(), c.cdNow.size());
    for (size_t i = 0; i < c.cdNow.size(); ++i) EXPECT_FLOAT_EQ(unit.listWizardSkill[i]->cdNow, c.cdNow[i]);
    EXPECT_EQ(unit.HpNow(), unit.hpTop);
    EXPECT_EQ(unit.entityId, unit.WizardEntityId);
  }
}

TEST_F(UnitSkillTest, BattleIdsAreUniqueAndSixDigitsWide) {
  std::set<int> ids;
  for (int i = 0; i < 2000; ++i) {
    WizardEntity unit;
    unit.InitFromCsv(Tables().GetWizardById(5001));
    EXPECT_GT(unit.WizardEntityId, 0);
    EXPECT_LE(unit.WizardEntityId, 999999);
    // Each unit is gone before the next is made, so the set shows that an id is not handed out
    // again within 2000 units.
    ids.insert(unit.WizardEntityId);
  }
  EXPECT_EQ(ids.size(), 2000u);
  auto& counters = Game::Scripts::Entity::BattleIds::Of(*engine_);
  // The two calls may run in either order; only their difference matters.
  EXPECT_NE(counters.NextSpawnCode(), counters.NextSpawnCode());
}

TEST_F(UnitSkillTest, CooldownsRunOutOnceAndReadinessDiffersForTapAndAutomaticUse) {
  WizardEntity unit;
  unit.InitFromCsv(Tables().GetWizardById(5001));
  std::vector<int> over;
  int steps = 0;
  unit.OnCdOverFormSkill = [&](WizardSkillEntity& s) { over.push_back(s.skillId); };
  unit.OnCdUpdaterFormSkill = [&](float, float, WizardSkillEntity&) { ++steps; };
  // Skill 0 sits at exactly 0: a tap may cast it, the automatic choice waits a frame.
  EXPECT_NE(unit.GetCanUseSkill(), nullptr);
  EXPECT_EQ(unit.GetLastSkillCanUseNow(), nullptr);
  // 0.125 is exact in binary, so skill 1 falls from 2.0 to exactly 0 after 16 steps, with no
  // rounding error. A cooldown is over only below 0, which takes the 17th step.
  unit.UpdateSkillCd(0.125f);
  EXPECT_EQ(unit.GetLastSkillCanUseNow()->skillId, 900);
  for (int i = 0; i < 15; ++i) unit.UpdateSkillCd(0.125f);  // skill 1 reaches exactly 0: not over yet
  EXPECT_EQ(over, (std::vector<int>{900}));
  unit.UpdateSkillCd(0.125f);
  EXPECT_EQ(over, (std::vector<int>{900, 901}));
  // The first update steps both skills, the next 16 only skill 1.
  EXPECT_EQ(steps, 2 + 16);  // skill 0 rests below 0 after its first step
  EXPECT_EQ(unit.GetLastSkillCanUseNow()->skillId, 901);  // the later skill first
  // Using a skill starts its cooldown again, so the choice falls back to the earlier one.
  unit.listWizardSkill[1]->UseSkill();
  EXPECT_EQ(unit.GetLastSkillCanUseNow()->skillId, 900);
  unit.listWizardSkill[0]->UseSkill();
  EXPECT_EQ(unit.GetCanUseSkill(), nullptr);
  EXPECT_EQ(unit.GetLastSkillCanUseNow(), nullptr);
}

TEST_F(UnitSkillTest, UpdateSkillListKeepsTheBasicAttacks) {
  WizardEntity small, large;
  small.InitFromCsv(Tables().GetWizardById(5001));
  large.InitFromCsv(Tables().GetWizardById(5002));
  // An empty list strips everything but the basic attacks: one for the unit with fewer than six
  // skills, three for the one with six.
  small.UpdateSkillList({});
  large.UpdateSkillList({});
  EXPECT_EQ(small.listWizardSkill.size(), 1u);
  EXPECT_EQ(large.listWizardSkill.size(), 3u);
  const std::vector<const CsvSkill*> school = {Tables().GetSkillById(11001), Tables().GetSkillById(12001),
                                               Tables().GetSkillById(13001), Tables().GetSkillById(14001)};
  auto dropped = small.listWizardSkill[0];
  small.UpdateSkillList(school);
  small.UpdateSkillList(school);  // replacing again does not pile up
  ASSERT_EQ(small.listWizardSkill.size(), 5u);
  // Compares pointers: the basic attack must be the same object after both replacements, not a
  // rebuilt one.
  EXPECT_EQ(small.listWizardSkill[0], dropped);
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(small.listWizardSkill[i]->skillId, school[i - 1]->skillId);
    EXPECT_FLOAT_EQ(small.listWizardSkill[i]->cdNow, 3.0f);  // a fresh school skill cools down
  }
  int over = 0;
  small.OnCdOverFormSkill = [&](WizardSkillEntity&) { ++over; };
  // 31 steps make 3.1 s, one more than the 3 s cooldown needs, because a cooldown must pass below
  // 0 and 0.1 is not exact. The basic attack and the four school skills report once each.
  for (int i = 0; i < 31; ++i) small.UpdateSkillCd(0.1f);
  EXPECT_EQ(over, 5);  // every new skill is bound to the unit
}

TEST_F(UnitSkillTest, TheSmallestReachIsTheEnemysRange) {
  WizardEntity none, some;
  // Without skills the search returns its huge starting value, so callers get no zero range.
  EXPECT_FLOAT_EQ(none.GetMinSkillDistance(), 100000000.0f);
  some.InitFromCsv(Tables().GetWizardById(5002));
  EXPECT_FLOAT_EQ(some.GetMinSkillDistance(), 90.0f);
}

class CanUseTest : public bttest::UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    skills = std::make_unique<SkillEntity>();
    skills->initByLocal("PlayerSkill");
  }
  // Releases the skills before the base class takes its world down, the reverse of SetUp.
  void TearDown() override {
    skills.reset();
    UnitTest::TearDown();
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const auto* row : skills->GetCanUseList()) ids.push_back(row->skillId);
    return ids;
  }
  std::unique_ptr<SkillEntity> skills;
};

TEST_F(CanUseTest, ANewPlayerUsesTwoSkillsAndUnlocksTheRestByUpgrades) {
  // Slot 1's rule names a level-1 row, slots 2 and 3 level-5 rows.
  EXPECT_EQ(Ids(), (std::vector<int>{11001, 12001}));
  // Slots count from 0, so this is the third one, still locked. A locked slot and an index outside
  // the list both give null.
  EXPECT_EQ(skills->GetCanUse(2), nullptr);
  skills->skill_2 = 5;  // slot 2 opens on slot 1's counter
  EXPECT_EQ(Ids(), (std::vector<int>{11001, 12001, 13001}));
  skills->skill_3 = 5;
  EXPECT_EQ(Ids(), (std::vector<int>{11001, 12001, 13001, 14001}));
  EXPECT_EQ(skills->GetCanUse(4), nullptr);
  EXPECT_EQ(skills->GetCanUse(-1), nullptr);
}

TEST_F(CanUseTest, KillsCountTodayAndForLife) {
  skills->AddMaxKillNum(3);
  skills->AddMaxKillNum(4);
  EXPECT_EQ(skills->maxDayKillNum, 7);
  EXPECT_EQ(skills->maxAllKillNum, 7);
  // Only 647 below the largest int: adding 1000 must stop at the limit instead of wrapping to a
  // negative count.
  skills->maxAllKillNum = 2147483000;
  skills->AddMaxKillNum(1000);
  EXPECT_EQ(skills->maxAllKillNum, 2147483647);
}

}  // namespace
