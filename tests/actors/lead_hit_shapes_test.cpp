// The lead's hit shapes: which enemies each shape reaches at its edges, the damage roll and the
// skill's buff, and the continuity shapes' ticks.
#include <cmath>
#include <stdexcept>

#include "actors/Lead/AttackTypeHandler/AttackTypeHandlers.h"
#include "actors/Lead/LeadAttackTypeHandler.h"
#include "engine/core/Log.h"
#include "tests/actors/StrikeFixture.h"

namespace strike {
namespace {

using Game::Scripts::Game::Lead::LeadAttackTypeHandler;
namespace T = Game::Scripts::Game::Lead::AttackTypeHandler;

// Each value picks one branch of the switch in the edge test: a typed handler fed from a skill
// row, and a LeadAttackTypeHandler function given the same sizes as plain arguments. Changing a
// size means changing both the row and the arguments, or the two sets part.
enum class Geometry {
  Box,       // length 3, half-width 2 (RectAttack, skill 911 on the linear handler)
  Fan,       // radius 4, 90 degrees (FanAttack, skill 914 on the fan handler)
  HalfDisc,  // radius 4, 180 degrees (FanAttack, skill 915)
  Circle,    // radius 2.5 (AroundAttack, skill 912 on the around handler)
};

// One enemy position and the result expected from both sets of shapes. Some rows meet the nominal
// shape but fail on distance: the box corner at (1.99, 2.9) is within 3 ahead and 2 aside, yet
// sqrt(3.96 + 8.41) is about 3.52, more than 3, so a miss is expected.
struct EdgeCase {
  const char* what;
  Geometry geometry;
  Vector3 enemy;
  bool hit;
};

// The lead stands at the origin facing +z.
const EdgeCase kEdges[] = {
    {"box: exactly at the far end", Geometry::Box, {0, 0, 3}, true},
    {"box: just inside the far end", Geometry::Box, {0, 0, 2.99f}, true},
    {"box: just past the far end", Geometry::Box, {0, 0, 3.01f}, false},
    {"box: exactly on the side edge (strict)", Geometry::Box, {2, 0, 1}, false},
    {"box: just inside the side edge", Geometry::Box, {1.99f, 0, 1}, true},
    {"box: just outside the other side edge", Geometry::Box, {-2.01f, 0, 1}, false},
    {"box: level with the lead", Geometry::Box, {1, 0, 0}, false},
    {"box: just ahead of the lead", Geometry::Box, {1, 0, 0.01f}, true},
    {"box: behind", Geometry::Box, {0, 0, -1}, false},
    {"box: a corner beyond the candidates' reach", Geometry::Box, {1.99f, 0, 2.9f}, false},
    {"fan: exactly on the radius (strict)", Geometry::Fan, {0, 0, 4}, false},
    {"fan: just inside the radius", Geometry::Fan, {0, 0, 3.99f}, true},
    {"fan: exactly on the half angle", Geometry::Fan, {2, 0, 2}, true},
    {"fan: just inside the half angle", Geometry::Fan, {1.9f, 0, 2}, true},
    {"fan: just outside the half angle", Geometry::Fan, {-2.1f, 0, 2}, false},
    {"fan: behind", Geometry::Fan, {0, 0, -1}, false},
    {"fan: on the lead's own spot (90 degrees off)", Geometry::Fan, {0, 0, 0}, false},
    {"half disc: exactly on the radius ahead", Geometry::HalfDisc, {0, 0, 4}, true},
    {"half disc: just past the radius", Geometry::HalfDisc, {0, 0, 4.01f}, false},
    {"half disc: level with the lead", Geometry::HalfDisc, {3, 0, 0}, false},
    {"half disc: just ahead, almost sideways", Geometry::HalfDisc, {3.99f, 0, 0.01f}, true},
    {"half disc: ahead but outside the disc", Geometry::HalfDisc, {2.9f, 0, 2.9f}, false},
    {"circle: exactly on the radius", Geometry::Circle, {2.5f, 0, 0}, true},
    {"circle: just inside, behind", Geometry::Circle, {0, 0, -2.49f}, true},
    {"circle: just outside", Geometry::Circle, {2.51f, 0, 0}, false},
    {"circle: on the radius through the height", Geometry::Circle, {1.5f, 2, 0}, true},
    {"circle: just outside through the height", Geometry::Circle, {1.5f, 2.01f, 0}, false},
};

// Runs all rows twice, first through the shape functions and then through the typed handlers, and
// holds both to the same expected result. The handlers live across rows, so a row must set its own
// skill before it attacks.
TEST_F(StrikeWorld, BothSetsOfShapesReachExactlyTheirEdges) {
  T::LinearAttackHandler linear;
  T::FanAttackHandler fan;
  T::AroundAttackHandler around;
  // The source is the lead in all rows, so it is set once here; the skill changes with the
  // geometry and is set in the switch.
  for (auto* typed : std::initializer_list<T::BaseAttackHandler*>{&linear, &fan, &around}) typed->SetAttackSource(lead);
  for (const EdgeCase& c : kEdges) {
    for (bool typedSet : {false, true}) {
      // Leaves one candidate per run. An enemy kept from an earlier row could be listed too and
      // break the size check of 1 or 0 below.
      enemies.clear();
      EnemyBaseController* enemy = MakeEnemy(c.enemy);
      // Filled by the shape functions alone; in a typed run it stays empty and is not checked.
      LeadAttackTypeHandler::EnemyList list;
      switch (c.geometry) {
        case Geometry::Box:
          if (typedSet) {
            linear.SetSkill(Skill(911));
            // The typed handler reads its sizes from the values passed in, so they are taken from
            // the skill that was just set.
            linear.Attack(linear.Skill->typeSkillProp);
          } else {
            // The 3 is the length ahead and the 2 the reach to either side, so the whole box is 4
            // wide.
            list = LeadAttackTypeHandler::RectAttack(*lead, *Skill(911), 3, 2);
          }
          break;
        case Geometry::Fan:
        case Geometry::HalfDisc: {
          // Both fans share the radius of 4 and differ in the angle, which here comes with the
          // skill id and below as a number.
          const int id = c.geometry == Geometry::Fan ? 914 : 915;
          if (typedSet) {
            fan.SetSkill(Skill(id));
            fan.Attack(fan.Skill->typeSkillProp);
          } else {
            list = LeadAttackTypeHandler::FanAttack(*lead, *Skill(id), 4, c.geometry == Geometry::Fan ? 90.0f : 180.0f);
          }
          break;
        }
        case Geometry::Circle:
          if (typedSet) {
            around.SetSkill(Skill(912));
            around.Attack(around.Skill->typeSkillProp);
          } else {
            // The circle measures through the height as well: an enemy at (1.5, 2, 0) is sqrt(2.25
            // + 4) = 2.5 away and counts as on the radius, while a height of 2.01 puts it outside.
            list = LeadAttackTypeHandler::AroundAttack(*lead, *Skill(912), 2.5f);
          }
          break;
      }
      const char* set = typedSet ? " [typed]" : " [shape function]";
      // Damage is the one result both sets have in common, so it is checked in both runs.
      EXPECT_EQ(Hurt(enemy), c.hit) << c.what << set;
      // The shape function must also report whom it struck, so its list has to agree with the
      // damage.
      if (!typedSet) {
        EXPECT_EQ(list.size(), c.hit ? 1u : 0u) << c.what << set;
      }
    }
  }
}

// Pins how close to 180 degrees an angle must be to get the half disc. 179.95 and 180.05 still
// count and 179.8 does not, so the tolerance lies between 0.05 and 0.2 degrees.
TEST_F(StrikeWorld, FanOfAboutHalfACircleIsTheHalfDisc) {
  struct Case {
    float angle;
    bool hitOnRadius;  // an enemy exactly 4 ahead: inside the half disc, outside the strict fan
  } cases[] = {{180.0f, true}, {179.95f, true}, {180.05f, true}, {179.8f, false}, {90.0f, false}};
  for (const Case& c : cases) {
    enemies.clear();
    // The distance of exactly 4 is what tells the shapes apart: the half disc includes its radius
    // and the fan does not. Any nearer enemy straight ahead would be hit by both.
    EnemyBaseController* enemy = MakeEnemy({0, 0, 4});
    // The sizes come in as arguments, so a plain damage skill serves for all angles.
    auto list = LeadAttackTypeHandler::FanAttack(*lead, *Skill(900), 4, c.angle);
    EXPECT_EQ(list.size(), c.hitOnRadius ? 1u : 0u) << c.angle;
    EXPECT_EQ(Hurt(enemy), c.hitOnRadius) << c.angle;
  }
}

TEST_F(StrikeWorld, SelectionAndScopeShapes) {
  // The selection circle lists without hurting.
  EnemyBaseController* onEdge = MakeEnemy({0, 0, 2.5f});
  // Stays alive through the whole test as the one enemy that must be neither listed nor hurt, 0.01
  // past the radius.
  EnemyBaseController* outside = MakeEnemy({0, 0, 2.51f});
  auto list = LeadAttackTypeHandler::GetAroundAttackList(*lead, *Skill(900), 2.5f);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], onEdge);
  // Being listed must not cost health, which is what separates this call from AroundAttack.
  EXPECT_FALSE(Hurt(onEdge));

  // With the lead's own position as the point, the scope circle is the around circle whatever
  // the reach; a point beyond the reach hits nothing, one exactly at it hits.
  struct Case {
    // The point acts as a gate and does not move the circle. In the third row it lies 5 ahead, yet
    // the enemy 2.49 behind the lead is expected to be hit, and the one 2.51 ahead, just 2.49 from
    // the point, is not.
    const char* what;
    Vector3 point;
    float distance;
    bool hit;
  } cases[] = {{"own spot, reach 0", {0, 0, 0}, 0, true},
               {"own spot, reach 3", {0, 0, 0}, 3, true},
               {"point exactly at the reach", {0, 0, 5}, 5, true},
               {"point just beyond the reach", {0, 0, 5.01f}, 5, false}};
  // Made after the selection check, which expects a list of exactly one.
  EnemyBaseController* inside = MakeEnemy({0, 0, -2.49f});
  for (const Case& c : cases) {
    // The same two enemies serve all rows, so health is refilled first. Without it the damage of
    // the first three rows would still show in the last one, which expects no hit.
    onEdge->Entity->ResetHpValue();
    inside->Entity->ResetHpValue();
    auto hit = LeadAttackTypeHandler::ScopeAroundAttack(*lead, c.point, *Skill(900), c.distance, 2.5f);
    EXPECT_EQ(hit.size(), c.hit ? 2u : 0u) << c.what;
    EXPECT_EQ(Hurt(onEdge), c.hit) << c.what;
    EXPECT_EQ(Hurt(inside), c.hit) << c.what;
    EXPECT_FALSE(Hurt(outside)) << c.what;
  }
}

// Both enemies stand well inside the radius of 3, so the live flag alone decides which one is
// struck.
TEST_F(StrikeWorld, EnemiesThatAreNotLiveAreSkipped) {
  EnemyBaseController* dying = MakeEnemy({0, 0, 1});
  dying->WizardStateEntity->IsLive = false;
  EnemyBaseController* live = MakeEnemy({0, 0, 2});
  auto list = LeadAttackTypeHandler::AroundAttack(*lead, *Skill(900), 3);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], live);
  EXPECT_FALSE(Hurt(dying));
  // With no enemies at all the shape must return an empty list rather than fail.
  enemies.clear();
  EXPECT_TRUE(LeadAttackTypeHandler::FanAttack(*lead, *Skill(900), 4, 90).empty());
}

// Covers the two typed shapes that take a target node: the single one strikes that node's enemy,
// the scope one strikes around it.
TEST_F(StrikeWorld, TypedSingleAndScopeAimAtTheirTarget) {
  T::SingleAttackHandler single;
  single.SetAttackSource(lead);
  single.SetSkill(Skill(910));
  EnemyBaseController* target = MakeEnemy({0, 0, 2});
  // Half a unit beside the target, so a shape that struck by area instead of by target would show
  // here.
  EnemyBaseController* neighbour = MakeEnemy({0.5f, 0, 2});
  single.Attack(target->WizardGo.get(), single.Skill->typeSkillProp);
  EXPECT_TRUE(Hurt(target));
  EXPECT_FALSE(Hurt(neighbour));
  // Refilled before the second blow; otherwise the damage of the first would look like a hit on an
  // enemy that is no longer live.
  target->Entity->ResetHpValue();
  target->WizardStateEntity->IsLive = false;
  single.Attack(target->WizardGo.get(), single.Skill->typeSkillProp);
  EXPECT_FALSE(Hurt(target));

  // Reach 5, radius 2, around the target node.
  T::ScopeAttackHandler scope;
  scope.SetAttackSource(lead);
  scope.SetSkill(Skill(913));
  struct Case {
    const char* what;
    // Here the circle is centred on the target. With the target at 5, an enemy at 3 is exactly 2
    // away and is hit, and one at 2.99 is 2.01 away and is not. In the last row the other enemy is
    // inside both the reach and the radius, but the target at 5.01 is out of reach, which cancels
    // the whole attack.
    Vector3 target, other;
    bool hitTarget, hitOther;
  } cases[] = {
      {"target exactly at the reach, other on the radius", {0, 0, 5}, {0, 0, 3}, true, true},
      {"other just outside the radius", {0, 0, 5}, {0, 0, 2.99f}, true, false},
      {"target just beyond the reach", {0, 0, 5.01f}, {0, 0, 4}, false, false},
  };
  for (const Case& c : cases) {
    enemies.clear();
    EnemyBaseController* t = MakeEnemy(c.target);
    EnemyBaseController* o = MakeEnemy(c.other);
    scope.Attack(t->WizardGo.get(), scope.Skill->typeSkillProp);
    EXPECT_EQ(Hurt(t), c.hitTarget) << c.what;
    EXPECT_EQ(Hurt(o), c.hitOther) << c.what;
  }
}

// The typed shapes let std::out_of_range out to their caller. LeadBaseController::StartAttack
// relies on this contract: it is expected to log the error and let nothing escape.
TEST_F(StrikeWorld, AShapeValueTheSkillLacksIsRaisedToTheCaller) {
  T::LinearAttackHandler linear;
  linear.SetAttackSource(lead);
  // The checker keeps such rows out of the tables; a skill changed in code can still lack one.
  auto skill = Skill(911);
  skill->typeSkillProp.pop_back();  // one value; the box needs two
  linear.SetSkill(skill);
  // Stands inside the box, so the attack has an enemy it would otherwise strike.
  MakeEnemy({0, 0, 1});
  EXPECT_THROW(linear.Attack(linear.Skill->typeSkillProp), std::out_of_range);
  T::AroundContinuityAttackHandler continuity;
  continuity.SetAttackSource(lead);
  EXPECT_THROW(continuity.Attack(), std::out_of_range);  // no skill at all
  // A start that throws must leave the shape stopped, so that later ticks have nothing to run.
  EXPECT_FALSE(continuity.IsRun);
}

// The steps share one unit and build on each other: health keeps falling and the buff stays on, so
// their order matters.
TEST_F(StrikeWorld, DamageWithAndWithoutBuffAndABuffAlreadyThereRestarts) {
  EnemyBaseController* enemy = MakeEnemy({0, 0, 1});
  WizardEntity& unit = *enemy->Entity;
  // Read before any buff is laid, as the later checks compare with this value plus 5.
  const int basePhys = unit.attackPhys;

  // Without buff: damage only.
  LeadAttackTypeHandler::AttackSuccess(*lead, unit, *Skill(900));
  EXPECT_TRUE(Hurt(enemy));
  EXPECT_TRUE(unit.dicBuff.Empty());

  // With buff: laid under its id, its stat added once.
  LeadAttackTypeHandler::AttackSuccess(*lead, unit, *Skill(901));
  // An assertion and not an expectation, because the buff is dereferenced below.
  ASSERT_TRUE(unit.HasBuff("1"));
  EXPECT_EQ(unit.attackPhys, basePhys + 5);
  // Lets the buff run for 2 seconds first; without that a restarted timer could not be told from
  // an untouched one.
  unit.UpdateBuffCd(2.0f);
  const float run = unit.GetBuff("1")->cdNow;
  const int hp = unit.HpNow();
  LeadAttackTypeHandler::AttackSuccess(*lead, unit, *Skill(901));
  EXPECT_LT(unit.HpNow(), hp);
  // cdNow counts down, so a restart shows as a larger value than the one read after 2 seconds.
  EXPECT_GT(unit.GetBuff("1")->cdNow, run);  // timers restarted
  EXPECT_EQ(unit.attackPhys, basePhys + 5);  // stats not added again
  EXPECT_EQ(unit.dicBuff.Count(), 1u);

  // A buff id without row: damage, no buff, an error.
  engine::LogCapture log;
  // The missing buff row must not stop the blow; the log names the id so the bad reference can be
  // found.
  LeadAttackTypeHandler::AttackSuccess(*lead, unit, *Skill(902));
  EXPECT_FALSE(unit.HasBuff("77"));
  EXPECT_TRUE(log.ContainsError("77"));

  // A skill without row: nothing at all, the clip named.
  WizardSkillEntity broken;
  broken.InitFromCsv(nullptr);
  // No row supplies a clip name, so it is set by hand; the expected error ends in it.
  broken.actionSkill = "attack6";
  const int before = unit.HpNow();
  LeadAttackTypeHandler::AttackSuccess(*lead, unit, broken);
  EXPECT_EQ(unit.HpNow(), before);
  EXPECT_TRUE(log.ContainsError("技能数据错误==>attack6"));

  // The typed self shape lays the skill's buff on the lead itself.
  T::SelfAttackHandler self;
  self.SetAttackSource(lead);
  self.SetSkill(Skill(917));
  // Takes no target, since the buff goes to the attack source.
  self.Attack();
  EXPECT_TRUE(lead->Entity->HasBuff("1"));
}

// Both shapes go through the same scene and clock. They differ in one outcome: whether an enemy
// that the lead walks up to gets the buff.
TEST_F(StrikeWorld, ContinuityShapesTickTheirBuffEachIntervalUntilTheirTotal) {
  // Radius 3, interval 0.5 s, total 2 s; steps of 1/8 s keep the clocks exact.
  struct Case {
    const char* what;
    bool aroundTheLead;  // type 8 follows the lead; type 9 stays on its point
  } cases[] = {{"around the lead", true}, {"around a point", false}};
  for (const Case& c : cases) {
    enemies.clear();
    // The previous row left the lead at z = 8, so it is put back before the enemies are placed
    // around the origin.
    lead->WizardGo->transform()->SetPosition({0, 0, 0});
    // Exactly on the radius of 3, which counts as inside.
    EnemyBaseController* inside = MakeEnemy({0, 0, 3});
    EnemyBaseController* born = MakeEnemy({0, 0, 1});
    // Within the radius, like the dead one below; their states alone must keep the buff off them.
    born->WizardStateEntity->WizardState = WizardState::Birth;
    EnemyBaseController* dead = MakeEnemy({0, 0, -1});
    dead->WizardStateEntity->WizardState = WizardState::Dead;
    EnemyBaseController* later = MakeEnemy({0, 0, 10});  // the lead walks up to it

    T::AroundContinuityAttackHandler around;
    T::ScopeContinuityAttackHandler scope;
    // The shared setup goes through the base type. Attack is called on the concrete shapes because
    // one takes a point and the other does not.
    T::BaseAttackHandler& shape = c.aroundTheLead ? static_cast<T::BaseAttackHandler&>(around) : scope;
    shape.SetAttackSource(lead);
    shape.SetSkill(Skill(c.aroundTheLead ? 918 : 919));
    if (c.aroundTheLead)
      around.Attack();
    else
      scope.Attack({0, 0, 0});
    ASSERT_TRUE(shape.IsRun) << c.what;

    std::vector<float> ticks;
    bool laterBuffed = false;
    float laterAt = 0;
    const float start = Now();
    const int before = queries;
    // Runs half a second past the total of 2, long enough for a wrong fifth tick at 2.5 to show.
    RunFrames(2.5f, 0.125f, [&] {
      const int q = queries;
      if (c.aroundTheLead)
        around.Tick();
      else
        scope.Tick();
      // A changed query count marks a frame in which the shape looked for enemies, which is how a
      // tick is told from an idle frame.
      if (queries != q) ticks.push_back(Now() - start);
      if (!laterBuffed && later->Entity->HasBuff("1")) {
        laterBuffed = true;
        laterAt = Now() - start;
      }
      // Moves the lead after the tick of the 1.0 s frame has run; 0.99 leaves room below that
      // value, and the frame before is at 0.875.
      if (Now() - start >= 0.99f) lead->WizardGo->transform()->SetPosition({0, 0, 8});
    });
    // Compared exactly, which works because multiples of 1/8 have no rounding error in a float. No
    // tick falls at the start, and one does fall on the total itself.
    EXPECT_EQ(ticks, (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f})) << c.what;
    EXPECT_EQ(queries - before, 4) << c.what;
    EXPECT_FALSE(shape.IsRun) << c.what;
    EXPECT_TRUE(inside->Entity->HasBuff("1")) << c.what;
    EXPECT_FALSE(Hurt(inside)) << c.what;  // buff only, no damage roll
    EXPECT_FALSE(born->Entity->HasBuff("1")) << c.what;
    EXPECT_FALSE(dead->Entity->HasBuff("1")) << c.what;
    EXPECT_EQ(laterBuffed, c.aroundTheLead) << c.what;
    if (c.aroundTheLead) {
      // From z = 8 the enemy at 10 is 2 away, inside the radius of 3. The move came after the tick
      // at 1.0, so the next one at 1.5 is the first to reach it.
      EXPECT_FLOAT_EQ(laterAt, 1.5f);
    }
  }
}

TEST_F(StrikeWorld, AContinuityShapeStoppedByDestroyRunsNoMore) {
  T::AroundContinuityAttackHandler around;
  around.SetAttackSource(lead);
  around.SetSkill(Skill(918));
  around.Attack();
  MakeEnemy({0, 0, 1});
  // A quarter second is less than the 0.5 s interval, so the shape is stopped while its first tick
  // is still pending.
  RunFrames(0.25f, 0.125f, [&] { around.Tick(); });
  around.Destroy();
  const int q = queries;
  // Long enough for ticks that would have fallen at 0.5 and 1.0 s after the start, so an unchanged
  // count shows the shape has stopped.
  RunFrames(1.0f, 0.125f, [&] { around.Tick(); });
  EXPECT_EQ(queries, q);
  EXPECT_FALSE(around.IsRun);
}

}  // namespace
}  // namespace strike
