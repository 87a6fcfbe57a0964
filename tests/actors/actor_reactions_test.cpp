// Hit reactions, the white flash, warnings and the actor's own moves.
#include <cmath>

#include "actors/Tags/HitTags.h"
#include "battle/Tags/SceneTags.h"
#include "engine/tween/Tweens.h"
#include "tests/actors/ActorFixture.h"

namespace actest {
namespace {

using namespace Game::Scripts::Game::Tags;
using Game::Scripts::Game::Entity::WizardState;

TEST_F(ActorWorld, KnockBackAndPullMoveOnTheGroundAndStop) {
  Fighter f = MakeFighter(StandardClips(), 7, {2, 0, 0});
  auto* back = f.model->AddComponent<EnemyHitBackTag>();
  back->OnStart({0, 5, 0}, 0.068f);  // the attacker's height does not matter
  Run(0.2f);
  EXPECT_FALSE(back->IsRunning());
  // The fighter stands at x = 2 and the attacker at x = 0, so the push runs along +x and covers
  // one unit, to 3. Height stays 0 although the attacker is at y = 5, because only the ground
  // direction counts.
  EXPECT_NEAR(f.model->transform()->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(f.model->transform()->position().y, 0.0f, 1e-4f);

  // An attacker on the enemy's own ground point gives no direction: no move, no NaN.
  back->OnStart({3, 0, 0}, 0.068f);
  Run(0.2f);
  EXPECT_EQ(f.model->transform()->position(), engine::Vector3(3, 0, 0));

  // A pull of 3 s at 1.5 a second from 10 units away ends short of its point one unit out.
  f.model->transform()->SetPosition({10, 0, 0});
  auto* pull = f.model->AddComponent<EnemyHitSuckingTag>();
  int done = 0;
  pull->OnStart({0, 0, 0}, 3.0f, [&] { ++done; });
  // The goal lies on the line from the model to the pull point, one unit before it: from x = 10
  // towards 0 that is x = 1.
  EXPECT_EQ(pull->EndPosition(), engine::Vector3(1, 0, 0));
  Run(3.2f);
  EXPECT_EQ(done, 1);
  // Three seconds at 1.5 a second cover 4.5 units, so the time runs out at x = 5.5, well before
  // the goal at 1. The tolerance of 0.05 is about 0.03 s of travel.
  EXPECT_NEAR(f.model->transform()->position().x, 10.0f - 4.5f, 0.05f);
  pull->OnStart({0, 0, 0}, 3.0f, [&] { ++done; });
  Run(0.5f);
  pull->OnStop();
  // Waiting past the full 3 s of the second pull gives a callback that survived OnStop the time to
  // show itself.
  Run(3.0f);
  EXPECT_EQ(done, 1);  // a stopped pull runs no callback
}

TEST_F(ActorWorld, TheArcCompletesAndAKilledArcLetsTheNextOneStart) {
  Fighter f = MakeFighter(StandardClips(), 7, {0, 0, 0});
  auto* arc = f.model->AddComponent<EnemyHitBlowUpAndBackTag>();
  int done = 0;
  arc->OnStart({0, 0, -1}, 2.0f, [&] { ++done; });
  // The odd step of 100 tells the two callbacks apart: had this second start replaced or joined
  // the first, done would read 100 or 101 below instead of 1.
  arc->OnStart({0, 0, -1}, 2.0f, [&] { done += 100; });  // ignored while running
  Run(0.2f);
  EXPECT_GT(f.model->transform()->position().y, 0.5f);
  Run(0.4f);
  EXPECT_EQ(done, 1);
  // The distance counts from the fighter's own start at z = 0, and the attacker at z = -1 gives
  // only the direction. Measured from the attacker, the end would be z = 1.
  EXPECT_NEAR(f.model->transform()->position().z, 2.0f, 1e-3f);  // Distance 2 away from the attacker

  // A blow-up kills every tween on the model, the arc's among them: the arc is over.
  arc->OnStart({0, 0, 0}, 2.0f, [&] { ++done; });
  ASSERT_TRUE(arc->IsRunning());
  f.actor->PlayBlowUp(70);
  EXPECT_FALSE(arc->IsRunning());
  Run(1.0f);
  arc->OnStart({0, 0, 0}, 2.0f, [&] { ++done; });
  EXPECT_TRUE(arc->IsRunning());
  Run(0.6f);
  // One completion comes from the first arc and one from the last. The arc killed by the blow-up
  // never runs its callback, otherwise this would be 3.
  EXPECT_EQ(done, 2);
}

TEST_F(ActorWorld, APushHoldsTheFighterForASecondAndReturnsIt) {
  Fighter f = MakeFighter(StandardClips(), 7, {1, 0, 0});
  f.actor->SetIsRun(true);
  auto* attacker = engine::GameObject::Create("Lead");
  f.actor->PlayHit(attacker, 300);
  EXPECT_EQ(f.actor->WizardStateEntity->WizardState, WizardState::Hitted);
  EXPECT_FALSE(f.actor->IsRun());
  EXPECT_TRUE(f.actor->IsMove);
  EXPECT_GT(f.model->GetComponent<engine::Rigidbody>()->velocity().x, 2.9f);  // pushed away, straight
  // The checks at 0.5 s and 1.1 s lie on both sides of the one-second hold: still Hitted at the
  // first, released and running again at the second.
  Run(0.5f);
  EXPECT_EQ(f.actor->WizardStateEntity->WizardState, WizardState::Hitted);
  Run(0.6f);
  EXPECT_EQ(f.actor->WizardStateEntity->WizardState, WizardState::Idle);
  EXPECT_TRUE(f.actor->IsRun());
  EXPECT_FALSE(f.actor->IsMove);
  EXPECT_EQ(f.actor->CurrentAnimationName(), "idle");

  // A second blow-up during the first restarts it; a stun keeps the fighter held after it.
  f.actor->PlayBlowUp(140);
  Run(0.1f);
  f.actor->PlayBlowUp(140);
  auto buff = std::make_shared<Game::Scripts::Entity::WizardBuffEntity>();
  buff->InitFromCsv(Framework::DataConfig::DataManager::Instance()->GetBuffById(5));
  // The stun record goes straight onto the unit, since the add-buff event leaves no record for a
  // stun. The end of the blow-up therefore has to ask the unit's buffs before it lets the fighter
  // run.
  f.unit->AddBuffByEntity("5", buff);
  Run(0.6f);
  EXPECT_EQ(f.actor->WizardStateEntity->WizardState, WizardState::Idle);
  EXPECT_FALSE(f.actor->IsRun());
  // The fighter must settle at its usual local height of 0.4. A restart that took the height
  // reached after 0.1 s as its new ground would end elsewhere.
  EXPECT_NEAR(f.model->transform()->localPosition().y, 0.4f, 1e-4f);
}

TEST_F(ActorWorld, TheWhiteFlashLastsUntilItsTimeIsReached) {
  Fighter f = MakeFighter(StandardClips());
  auto* flash = f.model->AddComponent<EnemyHitTag>();
  flash->Hit(f.actor->DissolveModelTag.get(), 0.04f);
  EXPECT_EQ(f.mesh->EffectiveFloat("_IsWhite"), 1.0f);
  engine->Frame();  // 1/60 s
  engine->Frame();
  // Two frames make 0.033 s, still short of 0.04, so the flash has to hold until the third.
  EXPECT_EQ(f.mesh->EffectiveFloat("_IsWhite"), 1.0f);
  engine->Frame();  // 0.05 s >= 0.04
  EXPECT_EQ(f.mesh->EffectiveFloat("_IsWhite"), 0.0f);
  EXPECT_FALSE(flash->IsRunning());
}

TEST_F(ActorWorld, AWarningFillsAndShowsItsCompleteLook) {
  auto* area = engine::GameObject::Create("Warning");
  auto* full = engine::GameObject::Create("Full", area);
  auto* fill = engine::GameObject::Create("Progress", area);
  auto* tag = area->AddComponent<WarningTipTag>();
  tag->Full = engine::Ref<engine::GameObject>(full);
  tag->Progress = engine::Ref<engine::GameObject>(fill);
  // Awake is called by hand once Full and Progress are set, as it works on them: Full has to be
  // hidden afterwards.
  tag->Awake();
  EXPECT_FALSE(full->activeSelf());
  struct Case {
    bool line;
    float current;
    engine::Vector3 scale;
    bool full;
  };
  // An area grows on all three axes and a line along z alone. The last case shows that 0.99
  // already counts as complete: the fill snaps to 1 and Full appears.
  for (const Case& c : {Case{false, 0.5f, engine::Vector3(0.5f), false}, Case{true, 0.5f, {1, 1, 0.5f}, false},
                        Case{true, 0.99f, engine::Vector3(1.0f), true}}) {
    // The mode is set before the scale because the starting fill depends on it: 0.01 on every axis
    // for an area, on z only for a line. The cases share one tag, so SetScale must also undo the
    // fill left by the case before.
    tag->SetLine(c.line);
    tag->SetScale(engine::Vector3(2.0f));
    EXPECT_EQ(fill->transform()->localScale(), c.line ? engine::Vector3(1, 1, 0.01f) : engine::Vector3(0.01f));
    tag->UpdateProgress(c.current, 1.0f);
    EXPECT_EQ(fill->transform()->localScale(), c.scale) << c.line << " " << c.current;
    EXPECT_EQ(full->activeSelf(), c.full);
  }
}

TEST_F(ActorWorld, JoystickMovesFollowTheirRules) {
  Fighter f = MakeFighter(StandardClips());
  f.actor->SetIsRun(true);
  EXPECT_FLOAT_EQ(f.actor->MoveSpeed, 2.5f);
  f.actor->PlayAnimation("attack1");
  f.actor->MoveStart();
  f.actor->MoveEnd();  // a release without a drag plays no "idle"
  EXPECT_EQ(f.actor->CurrentAnimationName(), "attack1");
  f.actor->MoveNow({0.5f, -1});
  EXPECT_TRUE(f.actor->IsMove && f.actor->IsMoving);
  // The stick's second axis becomes z on the ground, so (0.5, -1) turns into (0.5, 0, -1).
  EXPECT_EQ(f.actor->mJoyMoveVec3, engine::Vector3(0.5f, 0, -1));
  EXPECT_EQ(f.actor->CurrentAnimationName(), "run");
  f.actor->MoveRush({1, 0});
  EXPECT_TRUE(f.actor->IsMoveRush);
  // A speed that no rule would produce, so that the 2.5 after the release proves MoveEnd restores
  // it.
  f.actor->MoveSpeed = 9;
  f.actor->MoveEnd();
  EXPECT_FLOAT_EQ(f.actor->MoveSpeed, 2.5f);
  EXPECT_FALSE(f.actor->IsMove || f.actor->IsMoving || f.actor->IsMoveRush);
  EXPECT_EQ(f.actor->CurrentAnimationName(), "idle");

  // Looking along no direction keeps the facing.
  f.model->transform()->SetRotation(engine::math::Euler(0, 90, 0));
  const auto facing = f.model->transform()->forward();
  f.actor->LookAtTarget(f.model->transform()->position() + engine::Vector3(0, 3, 0));
  EXPECT_EQ(f.model->transform()->forward(), facing);
  EXPECT_FALSE(std::isnan(f.model->transform()->forward().x));
  f.actor->LookAtTarget({0, 0, 5});
  EXPECT_NEAR(f.model->transform()->forward().z, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace actest
