// The lead's launch points that its clips do not bind (the attack, fixed-point and flying-effect
// key frames, the typed shapes they start, the controller's bullet spawners), called directly: which
// enemies each shape reaches, and each projectile's kind, start, aim and flight time.
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "actors/Bullet/Bullet.h"
#include "actors/Lead/LeadBaseController.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/LeadSkillType.h"
#include "data/Entity/SkillEntity.h"
#include "engine/core/Log.h"
#include "framework/Utilities/Utility.h"
#include "tests/actors/StrikeFixture.h"

namespace strike {
namespace {

using Game::Scripts::Game::Lead::LeadBaseController;
namespace BL = Game::Scripts::Game::Bullet::Lead;
using BulletBase = Game::Scripts::Game::Bullet::Bullet;

// Compares by distance, since aims and ends come out of normalised directions and sines and are
// not exact. On failure it prints both points.
void ExpectNear(const Vector3& got, const Vector3& want, const std::string& what, float tolerance = 1e-3f) {
  EXPECT_LT(engine::math::Distance(got, want), tolerance)
      << what << ": (" << got.x << ", " << got.y << ", " << got.z << ") for (" << want.x << ", " << want.y << ", "
      << want.z << ")";
}

// A lead controller on a hand-built model at the origin facing +z, bound to unit 5001, with the
// attachment points the launchers start from.
class LaunchWorld : public StrikeWorld {
 public:
  // Local to the root, but the model stands unrotated at the origin, so the tests also use these
  // points as world positions.
  static constexpr Vector3 kLeftBullet{-0.3f, 1.2f, 0.5f};
  static constexpr Vector3 kBody{0.0f, 1.0f, 0.0f};

  LaunchWorld() {
    auto* model = engine::GameObject::Create("LeadModel");
    auto* root = engine::GameObject::Create("Root", model);
    auto* mask = model->AddComponent<Game::Scripts::Game::BodyMask>();
    mask->Root = engine::Ref<engine::GameObject>(root);
    // Makes a named child of the root at a local offset and returns the reference that the mask
    // stores.
    auto point = [root](const char* name, Vector3 at) {
      auto* go = engine::GameObject::Create(name, root);
      go->transform()->SetLocalPosition(at);
      return engine::Ref<engine::GameObject>(go);
    };
    mask->AnimationMask = point("Model", {0, 0, 0});
    mask->LeftBullet = point("LeftBullet", kLeftBullet);
    mask->Body = point("Body", kBody);
    mask->EffectMask = point("EffectMask", {0, 0.05f, 0});
    mask->HitEffectMask = point("HitEffectMask", {0, 1, 0});
    mask->AttackTarget = point("AttackTarget", {0, 1, 3});
    controller = model->AddComponent<LeadBaseController>();
    // Comes after the mask's points are filled in, so the model handed over is complete.
    controller->Init(model);
    auto unit = std::make_shared<WizardEntity>();
    unit->InitFromCsv(Data()->GetWizardById(5001));
    // Key-frame calls carry a unit id and act when it matches this one, which is why the tests
    // pass 1 for the lead and 99 for a stranger.
    unit->WizardEntityId = 1;
    controller->SetEntity(unit);
  }

  // A skill like row `id` whose projectile flies on `fx` for `flyTime` hundredths of a second.
  std::shared_ptr<WizardSkillEntity> Flying(int id, const char* fx = "fx_bullet", int flyTime = 40,
                                            const char* effect = "fx_short") {
    // Copies the table row, so the changes below do not reach the shared data. The deque keeps the
    // copies at fixed addresses as it grows, which matters because the skill is initialised from a
    // pointer to its row.
    Framework::DataConfig::CsvSkill& row = rows_.emplace_back(*Data()->GetSkillById(id));
    row.effectFly = fx;
    row.flyTime = flyTime;
    row.effectSkillName = effect;
    auto skill = std::make_shared<WizardSkillEntity>();
    skill->InitFromCsv(&row);
    return skill;
  }

  // Every flight of kind B under way.
  template <class B>
  std::vector<B*> InFlight() const {
    std::vector<B*> out;
    // Walks the whole scene from its roots, so bullets are found wherever a launcher puts them;
    // those whose flight is over are left out.
    for (const auto& root : engine->scene().roots())
      for (B* b : root->template GetComponentsInChildren<B>())
        if (b->IsFlying()) out.push_back(b);
    return out;
  }
  // Counts through the base type, so a bullet of an unexpected kind is counted too.
  size_t AllInFlight() const { return InFlight<BulletBase>().size(); }

  // The integer is the one field the tests set; for the flying-effect key frame it is the number
  // of bullets, with 0 for a single one.
  engine::AnimationEvent Event(int intParameter = 0) const {
    engine::AnimationEvent e;
    e.intParameter = intParameter;
    return e;
  }

  LeadBaseController* controller = nullptr;

 private:
  std::deque<Framework::DataConfig::CsvSkill> rows_;
};

// The key frame must choose the shape from the skill's type alone. In a row both enemies are
// present at once, so the shape has to reach the first and spare the second.
TEST_F(LaunchWorld, TheAttackKeyFrameStartsTheTypedShapeOfTheSkillsType) {
  struct Case {
    const char* what;
    int skill;
    // The second enemy misses on one measure: for the scope row it stands at 1 with the target at
    // 4, so it is 3 away from a circle of 2; for the fan it is 90 degrees off where 45 is the
    // limit.
    Vector3 in, out;  // an enemy the shape reaches, one it does not; the first is the target
    bool buffOnly;    // the continuity shapes lay their buff and roll no damage
    float tick;       // seconds the continuity shapes run
  } cases[] = {
      {"single: the target only", 910, {0, 0, 2}, {0, 0, 2.5f}, false, 0},
      {"line 3 long, 2 to each side", 911, {0, 0, 2.5f}, {2.5f, 0, 1}, false, 0},
      {"circle of 2.5 around the lead", 912, {2, 0, 0}, {0, 0, 3}, false, 0},
      {"scope: a circle of 2 around the target within 5", 913, {0, 0, 4}, {0, 0, 1}, false, 0},
      {"fan of 90 degrees and 4", 914, {0, 0, 3}, {3, 0, 0}, false, 0},
      {"around continuity of 3", 918, {0, 0, 2}, {0, 0, 4}, true, 0.6f},
      {"scope continuity around the target", 919, {0, 0, 6}, {0, 0, 1}, true, 0.6f},
  };
  for (const Case& c : cases) {
    enemies.clear();
    EnemyBaseController* hit = MakeEnemy(c.in);
    EnemyBaseController* missed = MakeEnemy(c.out);
    controller->AttackTarget = hit->WizardGo;
    controller->NowWizardSkillEntity = Skill(c.skill);
    controller->PlayAttackAction(controller->Entity->WizardEntityId, Event());
    // Zero seconds suffice for the instant shapes. The continuity shapes need updates to act, and
    // 0.6 s covers one interval of 0.5.
    RunFrames(c.tick, 1.0f / 64, [&] { controller->AttackUpdate(); });
    if (c.buffOnly) {
      EXPECT_TRUE(hit->Entity->HasBuff("1")) << c.what;
      EXPECT_FALSE(Hurt(hit)) << c.what;
    } else {
      EXPECT_TRUE(Hurt(hit)) << c.what;
    }
    EXPECT_FALSE(Hurt(missed) || missed->Entity->HasBuff("1")) << c.what;
    // After 0.6 of its 2 seconds a continuity shape is still running. Taking the handlers off and
    // adding them again keeps it from reaching into the next row.
    controller->RemoveAttackType();
    controller->AddAttackType();
  }
}

// The enemy stands 2 ahead, inside the 2.5 circle of skill 912, so in the first two checks the
// wrong id or the absent target is the sole reason for a miss.
TEST_F(LaunchWorld, TheAttackKeyFrameActsOnlyForTheLeadsOwnEventsWithATargetAndKnownTypes) {
  EnemyBaseController* enemy = MakeEnemy({0, 0, 2});
  controller->NowWizardSkillEntity = Skill(912);
  controller->AttackTarget = enemy->WizardGo;
  controller->PlayAttackAction(99, Event());
  EXPECT_FALSE(Hurt(enemy)) << "another unit's key frame";
  // Clears the reference, while the enemy itself stays in the list and within range.
  controller->AttackTarget = {};
  controller->PlayAttackAction(1, Event());
  EXPECT_FALSE(Hurt(enemy)) << "no target";
  controller->AttackTarget = enemy->WizardGo;
  controller->NowWizardSkillEntity = Skill(930);  // type 10 has no typed shape
  controller->PlayAttackAction(1, Event());
  EXPECT_FALSE(Hurt(enemy)) << "a type without a typed shape";

  // A self skill lays its buff on the lead and strikes nobody.
  controller->NowWizardSkillEntity = Skill(917);
  controller->PlayAttackAction(1, Event());
  EXPECT_TRUE(controller->Entity->HasBuff("1"));
  // Health was not refilled in between, so this also confirms that none of the earlier calls
  // touched the enemy.
  EXPECT_FALSE(Hurt(enemy) || enemy->Entity->HasBuff("1"));

  // A row short of the values its shape reads is logged; nothing is struck and nothing escapes.
  Framework::DataConfig::CsvSkill shortRow = *Data()->GetSkillById(911);
  // One value, where the line shape needs two.
  shortRow.typeSkillProp = {300};
  auto broken = std::make_shared<WizardSkillEntity>();
  broken->InitFromCsv(&shortRow);
  engine::LogCapture log;
  // The line handler itself throws std::out_of_range for such a row; the controller has to catch
  // it and turn it into the log entry checked below.
  EXPECT_NO_THROW(controller->StartAttack(enemy->WizardGo.get(), broken));
  EXPECT_FALSE(Hurt(enemy));
  EXPECT_TRUE(log.Contains("技能参数错误"));
}

// The event's integer and the skill's type together decide what flies: a count above zero gives
// that many around-line bullets, and with zero the type picks one homing, line or around-line
// bullet.
TEST_F(LaunchWorld, TheFlyingEffectKeyFrameLaunchesTheSkillsProjectilesByTypeAndCount) {
  const Vector3 start = kLeftBullet;
  // Has the same x as the hand, so the flight goes straight along z. Its height is 0, yet the
  // expected ends keep 1.2: the aim gives a direction on the ground and not a height.
  const Vector3 aim{-0.3f, 0, 10};  // where the skill's clip started aiming: straight ahead of the hand
  struct Case {
    const char* what;
    int skill;
    int count;                    // the event's integer
    size_t lines, arounds, tracks;  // bullets of each kind
    // A line ends at the hand's z plus the reach: 0.5 + 3 = 3.5 for skill 911. For the count of 3,
    // the 90 degrees are cut into steps of 30 from the left edge, giving -45, -15 and 15, and the
    // ends lie on a circle of 4 around the lead and not around the hand.
    std::vector<Vector3> ends;    // where they fly
    bool destroyOnHit;            // the around-line bullets end at their first hit
  } cases[] = {
      {"a line towards the aim, as far as the skill reaches", 911, 0, 1, 0, 0, {{-0.3f, 1.2f, 3.5f}}, true},
      {"type 10: one around-line bullet the same way", 930, 0, 0, 1, 0, {{-0.3f, 1.2f, 8.5f}}, true},
      {"type 1: one bullet homing on the target's body", 910, 0, 0, 0, 1, {{0, 1.8f, 4}}, true},
      {"a count: that many around-line bullets over the arc, level, passing through",
       914, 3, 0, 3, 0,
       {{4 * std::sin(-45 * engine::kDeg2Rad), 1.2f, 4 * std::cos(-45 * engine::kDeg2Rad)},
        {4 * std::sin(-15 * engine::kDeg2Rad), 1.2f, 4 * std::cos(-15 * engine::kDeg2Rad)},
        {4 * std::sin(15 * engine::kDeg2Rad), 1.2f, 4 * std::cos(15 * engine::kDeg2Rad)}},
       false},
  };
  for (const Case& c : cases) {
    enemies.clear();
    EnemyBaseController* target = MakeEnemy({0, 0, 4});
    auto* body = engine::GameObject::Create("Body", target->WizardGo.get());
    body->transform()->SetLocalPosition({0, 1.8f, 0});
    // The homing bullet aims at this node, so the target needs a mask of its own; its height of
    // 1.8 differs from the hand's 1.2 to show which one was used.
    target->WizardGo->AddComponent<Game::Scripts::Game::BodyMask>()->Body = engine::Ref<engine::GameObject>(body);
    controller->DirectionPoint = aim;
    controller->AttackTarget = target->WizardGo;
    controller->NowWizardSkillEntity = Flying(c.skill);
    controller->PlayFlyVFXAction(controller->Entity->WizardEntityId, Event(c.count));

    const auto lines = InFlight<BL::LeadSingleLineBullet>();
    const auto arounds = InFlight<BL::LeadSingleLineAroundBullet>();
    const auto tracks = InFlight<BL::LeadSingleTrackBullet>();
    ASSERT_EQ(lines.size(), c.lines) << c.what;
    // The counts must hold before the loops below, which use the index of a bullet to look up its
    // end.
    ASSERT_EQ(arounds.size(), c.arounds) << c.what;
    ASSERT_EQ(tracks.size(), c.tracks) << c.what;
    std::vector<BulletBase*> all(lines.begin(), lines.end());
    all.insert(all.end(), arounds.begin(), arounds.end());
    all.insert(all.end(), tracks.begin(), tracks.end());
    EXPECT_EQ(controller->BulletCount(), all.size()) << c.what << ": listed with the lead's projectiles";
    for (size_t i = 0; i < all.size(); ++i) {
      ExpectNear(all[i]->transform()->position(), start, std::string(c.what) + ": start");
      // The fly time of 40 hundredths.
      EXPECT_FLOAT_EQ(all[i]->TimeLength, 0.4f) << c.what;
      EXPECT_EQ(all[i]->SkillEntity, controller->NowWizardSkillEntity) << c.what;
    }
    for (size_t i = 0; i < arounds.size(); ++i) {
      // Pairs bullets and ends by index, so the bullets must turn up in the scene in the order of
      // the arc, from left to right.
      ExpectNear(arounds[i]->targetPosition, c.ends[i], std::string(c.what) + ": end " + std::to_string(i));
      EXPECT_EQ(arounds[i]->IsAttackDestroy, c.destroyOnHit) << c.what;
    }
    for (auto* b : lines) ExpectNear(b->targetPosition, c.ends[0], std::string(c.what) + ": end");
    for (auto* b : tracks) {
      EXPECT_TRUE(b->IsTrack) << c.what;
      // The body node and not the enemy's root, so the bullet follows the raised point.
      EXPECT_EQ(b->Target.get(), body) << c.what;
      ExpectNear(b->targetPosition, c.ends[0], std::string(c.what) + ": end");
    }
    // Longer than the 0.4 s flight, so the bullets are gone before the next row counts its own.
    Run(1.0f);
    EXPECT_EQ(AllInFlight(), 0u) << c.what;
  }

  // Without a flying effect, or for another unit, nothing flies.
  controller->NowWizardSkillEntity = Skill(911);
  controller->PlayFlyVFXAction(1, Event());
  controller->NowWizardSkillEntity = Flying(911);
  // This time the skill does have a flying effect, so the foreign id alone must hold it back.
  controller->PlayFlyVFXAction(99, Event());
  EXPECT_EQ(AllInFlight(), 0u);
}

// Unlike the flying effects, this bullet starts and ends at the target, so it marks a place for as
// long as the effect is shown.
TEST_F(LaunchWorld, TheFixedPointKeyFrameHoldsTheSkillsEffectAtTheTargetForItsLifetime) {
  EnemyBaseController* target = MakeEnemy({1, 0, 5});
  controller->AttackTarget = target->WizardGo;
  controller->NowWizardSkillEntity = Flying(913, "fx_bullet", 40, "fx_short");
  controller->PlayFixedPointVFXAction(1, Event());
  const auto points = InFlight<BL::LeadScopePointBullet>();
  ASSERT_EQ(points.size(), 1u);
  ExpectNear(points[0]->transform()->position(), {1, 0, 5}, "starts at the target");
  ExpectNear(points[0]->targetPosition, {1, 0, 5}, "aims at the target");
  EXPECT_EQ(points[0]->Target.get(), target->WizardGo.get());
  EXPECT_FLOAT_EQ(points[0]->TimeLength, 0.4f) << "as long as the effect lasts";
  // The lead keeps the effect listed while it lasts, and that entry is what blocks the second key
  // frame.
  EXPECT_TRUE(controller->HasVFX(kShortFx));
  // While the lead shows it, a second key frame adds nothing.
  controller->PlayFixedPointVFXAction(1, Event());
  EXPECT_EQ(AllInFlight(), 1u);
  // Past the effect's 0.4 s, after which both the bullet and the lead's entry must be gone.
  Run(0.6f);
  EXPECT_EQ(AllInFlight(), 0u);
  EXPECT_FALSE(controller->HasVFX(kShortFx));
}

TEST_F(LaunchWorld, TheBulletSpawnersFlyEachTypeFromItsOwnPoint) {
  // The direction from the origin is (0.6, 0, 0.8). A line from the body that reaches 3 therefore
  // ends at (1.8, 1, 2.4), short of the target and at the height it started from.
  const Vector3 target{3, 0, 4};  // 5 away; the skills reach 3 (911) or 5 (913)
  struct Case {
    const char* what;
    int skill;
    bool talisman;        // GeneratorAttack instead of GenerateBullet
    // The tracking row starts at the hand, so its direction is (3 + 0.3, 0, 4 - 0.5) = (3.3, 0,
    // 3.5), normalised and stretched to 3. The fixed-point rows end on the target itself.
    Vector3 start, end;
    float time;
    // Takes the fixture as an argument because the table is built of plain lambdas, and a bullet
    // type cannot be stored as a value.
    std::function<size_t(LaunchWorld&)> kind;  // flights of the expected kind
  } cases[] = {
      {"1: tracking from the left hand, as far as it reaches", 910, false, kLeftBullet,
       kLeftBullet + engine::math::Normalize(Vector3(3.3f, 0, 3.5f)) * 3.0f, 0.4f,
       [](LaunchWorld& w) { return w.InFlight<BL::LeadSingleTrackBullet>().size(); }},
      {"2: a line from the body, as far as it reaches", 911, false, kBody, kBody + Vector3(0.6f, 0, 0.8f) * 3.0f, 0.4f,
       [](LaunchWorld& w) { return w.InFlight<BL::LeadLineBullet>().size(); }},
      {"3: around, at the lead", 912, false, {0, 0, 0}, {0, 0, 0}, 0.4f,
       [](LaunchWorld& w) { return w.InFlight<BL::LeadAroundBullet>().size(); }},
      {"4: a fixed point from the left hand to the target", 913, false, kLeftBullet, target, 0.4f,
       [](LaunchWorld& w) { return w.InFlight<BL::LeadScopePointBullet>().size(); }},
      {"talisman, 4: the effect's point starts at the target, for its lifetime", 913, true, target, target, 0.4f,
       [](LaunchWorld& w) { return w.InFlight<BL::LeadScopePointBullet>().size(); }},
      {"talisman, 2: a line of the skill's effect", 911, true, kBody, kBody + Vector3(0.6f, 0, 0.8f) * 3.0f, 0.4f,
       [](LaunchWorld& w) { return w.InFlight<BL::LeadLineBullet>().size(); }},
  };
  // The lobby data is initialised before its skill data is asked for; the talisman's spawner
  // depends on the school held there.
  Framework::DataSource::LobbyDS::Instance()->InIt();
  auto* school = Framework::DataSource::LobbyDS::Instance()->skillData();
  ASSERT_NE(school, nullptr);
  // A bare node will do, as the spawners are given a node to aim at and no enemy has to be struck.
  auto* aim = engine::GameObject::Create("aim");
  aim->transform()->SetPosition(target);
  for (const Case& c : cases) {
    // The talisman's spawner uses the skill's effect (fx_short, 0.4 s) in place of its flying one.
    controller->NowWizardSkillEntity = Flying(c.skill, "fx_bullet", 40, "fx_short");
    // Set in all rows, though GeneratorAttack is the call that needs it: with another school it
    // launches nothing, as the end of the test shows.
    school->MCurrentLeadSkillType = Game::Scripts::Entity::LeadSkillType::FuZhou;
    if (c.talisman)
      controller->GeneratorAttack(aim, controller->NowWizardSkillEntity->actionSkill);
    else
      controller->GenerateBullet(aim);
    ASSERT_EQ(c.kind(*this), 1u) << c.what;
    // Together with the check above, this rules out a second bullet of another kind beside the
    // expected one.
    ASSERT_EQ(AllInFlight(), 1u) << c.what;
    BulletBase* b = InFlight<BulletBase>().front();
    ExpectNear(b->transform()->position(), c.start, std::string(c.what) + ": start");
    ExpectNear(b->targetPosition, c.end, std::string(c.what) + ": end");
    EXPECT_FLOAT_EQ(b->TimeLength, c.time) << c.what;
    // The node's name tells which effect was used, and that is the difference between the two
    // spawners for the same skill.
    EXPECT_EQ(b->gameObject()->name(), c.talisman ? "fx_short" : "fx_bullet") << c.what;
    Run(1.0f);
    EXPECT_EQ(AllInFlight(), 0u) << c.what;
  }

  // The talisman's spawner answers only the school's own clip of the current skill.
  controller->NowWizardSkillEntity = Flying(911, "fx_bullet", 40, "fx_short");
  // The right school with a clip that is not the current skill's.
  controller->GeneratorAttack(aim, "attack4");
  school->MCurrentLeadSkillType = Game::Scripts::Entity::LeadSkillType::JinZhan;
  // The right clip with another school. Both refusals are checked by the single count below.
  controller->GeneratorAttack(aim, controller->NowWizardSkillEntity->actionSkill);
  EXPECT_EQ(AllInFlight(), 0u);
}

// The angle runs from +x towards +z, so 0 degrees adds to x and 90 adds to z: from (1, 5, 4), 90
// degrees and a distance of 2 give (1, 5, 6). The height is kept, and a distance of 0 returns the
// starting point.
TEST(CalculationRadian, ThePointAtAnAngleAndDistanceOnTheGround) {
  struct Case {
    float angle, distance;
    Vector3 want;
  } cases[] = {
      {0, 2, {3, 5, 4}}, {90, 2, {1, 5, 6}}, {180, 1, {0, 5, 4}}, {-90, 3, {1, 5, 1}}, {45, 0, {1, 5, 4}},
  };
  for (const Case& c : cases)
    ExpectNear(LeadBaseController::CalculationRadian({1, 5, 4}, c.angle, c.distance), c.want,
               "angle " + std::to_string(c.angle));
}

}  // namespace
}  // namespace strike
