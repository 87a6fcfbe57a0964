// The actor base and its clips: named states, clip events forwarded by name, the completion
// fallback, the death sequence and teardown.
#include "actors/Pools/GameSceneVFXDataManager.h"
#include "actors/Tags/VFXTags.h"
#include "battle/Events.h"
#include "engine/core/Log.h"
#include "framework/Manager/SoundManager.h"
#include "tests/actors/ActorFixture.h"

namespace actest {
namespace {

using Game::Scripts::Game::Entity::WizardState;

TEST_F(ActorWorld, ClipEventsArriveInOrderAndDriveTheLayers) {
  Fighter f = MakeFighter(StandardClips());
  std::vector<std::string> order;
  auto* tag = f.actor->KeyFrameTag.get();
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->gameObject(), f.mask->AnimationMask.get());
  EXPECT_EQ(tag->OwnerID, 7);
  tag->PlayCompleteAction = [&](int owner, const engine::AnimationEvent& e) {
    order.push_back(e.functionName + "@" + std::to_string(owner));
  };
  f.actor->NowWizardSkillEntity = f.unit->listWizardSkill.empty() ? nullptr : f.unit->listWizardSkill.front();
  f.actor->PlayAnimation("attack1");
  EXPECT_EQ(f.actor->WizardStateEntity->WizardState, WizardState::Attacking);

  Run(0.15f);  // PlaySelfVFX at 0.1: the body's effect under the effect point
  auto* self = f.actor->SelfVFX("assets/game/vfx/fx_self");
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->gameObject()->parent(), f.mask->EffectMask.get());
  EXPECT_TRUE(f.actor->AudioPaths().empty());
  Run(0.1f);  // PlayAudio at 0.2
  EXPECT_EQ(f.actor->AudioPaths(), std::vector<std::string>{"assets/game/audio/swing"});
  EXPECT_TRUE(order.empty());
  Run(0.3f);  // PlayComplete at 0.5, once
  EXPECT_EQ(order, std::vector<std::string>{"PlayComplete@7"});
  Run(0.5f);
  EXPECT_EQ(order.size(), 1u);
}

TEST_F(ActorWorld, EventsOfAnotherUnitAreIgnoredByTheEffectAndSoundLayers) {
  Fighter f = MakeFighter(StandardClips());
  const auto e = Event(0, "PlaySelfVFX", "fx_self");
  f.actor->PlaySelfVFXAction(8, e);
  f.actor->PlayAudioAction(8, Event(0, "PlayAudio", "swing"));
  EXPECT_FALSE(f.actor->HasSelfVFX("assets/game/vfx/fx_self"));
  EXPECT_TRUE(f.actor->AudioPaths().empty());
  f.actor->PlaySelfVFXAction(7, e);
  EXPECT_TRUE(f.actor->HasSelfVFX("assets/game/vfx/fx_self"));
}

TEST_F(ActorWorld, NamedStatesFollowTheirRules) {
  Fighter f = MakeFighter(StandardClips());
  EXPECT_EQ(f.mask->Root->transform()->localScale(), engine::Vector3(1.5f));  // modelSize 1500
  f.actor->PlayAnimation("idle");
  f.actor->PlayAnimation("idle");  // idle never restarts itself: no second hook
  EXPECT_EQ(f.actor->hooks, std::vector<std::string>{"idle"});
  f.actor->PlayAnimation("attack1");
  engine->Frame();
  f.actor->PlayAnimation("attack1");  // restarts from 0 with the hook again
  EXPECT_EQ(f.actor->hooks.size(), 3u);
  EXPECT_FLOAT_EQ(f.animator->time(), 0.0f);
  f.actor->PlayAnimation("hit");
  EXPECT_EQ(f.actor->WizardStateEntity->WizardState, WizardState::Moving);  // not Hitted
  f.actor->PlayAnimation("dead");
  EXPECT_FALSE(f.actor->WizardStateEntity->IsLive);
  EXPECT_EQ(f.actor->WizardStateEntity->WizardState, WizardState::Dead);
  f.actor->PlayAnimation("idle");
  f.actor->PlayAnimation("hit");
  EXPECT_EQ(f.actor->WizardStateEntity->WizardState, WizardState::Dead);
  EXPECT_EQ(f.actor->CurrentAnimationName(), "dead");
}

TEST_F(ActorWorld, AClipWithoutACompletionEventCompletesAtItsEnd) {
  Fighter f = MakeFighter(StandardClips());
  int completes = 0;
  f.actor->KeyFrameTag->PlayCompleteAction = [&](int, const engine::AnimationEvent& e) {
    EXPECT_EQ(e.functionName, "PlayComplete");
    ++completes;
  };
  engine::LogCapture log;
  f.actor->PlayAnimation("birth");  // 0.3 s, no events: an enemy would never turn live
  Run(0.2f);
  EXPECT_EQ(completes, 0);
  Run(0.2f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(log.Contains("completed at its end => birth"));
  Run(0.5f);
  EXPECT_EQ(completes, 1);
  // A clip that carries its completion is not completed twice; a looping one never is.
  f.actor->PlayAnimation("hit");
  Run(0.5f);
  EXPECT_EQ(completes, 2);
  f.actor->PlayAnimation("idle");
  Run(2.0f);
  EXPECT_EQ(completes, 2);
}

TEST_F(ActorWorld, DeathDissolvesTheModelAndEndsWithOneDisappearEvent) {
  Fighter f = MakeFighter(StandardClips(), 7, {3, 0, 4});
  int disappeared = 0;
  struct Owner : Framework::Common::ListenerOwner {} owner;
  Bus()->AddListener(Framework::Events::OnEnemyDeadDisappearComplete, &owner, "gone",
                     [&](const Game::Scripts::Game::EventArgs::EnemyDeadDisappearCompleteEventArgs& e) {
                       EXPECT_EQ(e.WizardEntityId, 7);
                       ++disappeared;
                     });
  // The enemy's death handler: the clip's PlayDead starts a 0.25 s dissolve; its end says so.
  auto* dissolve = f.actor->DissolveModelTag.get();
  ASSERT_NE(dissolve, nullptr);
  f.actor->KeyFrameTag->PlayDeadAction = [&](int, const engine::AnimationEvent&) {
    dissolve->SetTotalLength(0.25f);
    dissolve->OnComplete = [&] {
      Bus()->DispatchEvent(Framework::Events::OnEnemyDeadDisappearComplete,
                           Game::Scripts::Game::EventArgs::EnemyDeadDisappearCompleteEventArgs(
                               1, f.actor->OwnId(), 5001, f.model->transform()->position()));
    };
    dissolve->SetIsDissolve(true);
  };
  f.actor->PlayAnimation("dead");
  Run(0.2f);
  EXPECT_TRUE(dissolve->IsDissolving());
  EXPECT_EQ(f.mesh->EffectiveFloat("_IsDissolve"), 1.0f);
  EXPECT_EQ(f.mesh->EffectiveFloat("_IsWhite", -1), 0.0f);
  ASSERT_NE(f.mesh->material().shader(), nullptr);
  EXPECT_EQ(f.mesh->material().shader()->name, "GameApp/Wizard");
  const float midway = f.mesh->EffectiveFloat("_DissolveProgress");
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 100.0f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(f.mesh->EffectiveFloat("_DissolveProgress"), 100.0f);
  EXPECT_FALSE(dissolve->IsDissolving());
  EXPECT_EQ(dissolve->Name(), f.model->name());
  Run(1.0f);
  EXPECT_EQ(disappeared, 1);
}

TEST_F(ActorWorld, ObjectsAndListenersReturnToTheirCountWhenTheFighterGoes) {
  // The services a fighter uses, made up front: the bus, the sounds, the effect pools.
  Bus();
  Framework::Manager::SoundManager::Instance();
  Game::Scripts::Game::Manager::GameSceneVFXDataManager::Instance();
  Run(0.1f);
  const size_t objects = Objects();
  const size_t addListeners = Bus()->ListenerCount(Framework::Events::OnWizardAddBuff);
  for (bool throughDeInit : {true, false}) {
    SCOPED_TRACE(throughDeInit ? "DeInit" : "destroyed without DeInit");
    Fighter f = MakeFighter(StandardClips());
    f.actor->PlaySelfVFX("fx_self");
    f.actor->PlaySelfVFX("fx_loop");
    f.actor->HitEffectHandler("", 900);
    f.actor->GenerateVFX("assets/game/vfx/fx_pooled", f.mask->EffectMask.get(), false);
    f.actor->GenerateVFX("assets/game/vfx/fx_loop", nullptr, false);  // in the world, outside the model
    EXPECT_EQ(Bus()->ListenerCount(Framework::Events::OnWizardAddBuff), addListeners + 1);
    if (throughDeInit)
      f.actor->DeInit();
    else
      engine::Destroy(f.model);
    Run(0.1f);
    EXPECT_EQ(Bus()->ListenerCount(Framework::Events::OnWizardAddBuff), addListeners);
    // The borrowed effects wait in their pools; nothing else is left.
    auto* pools = Game::Scripts::Game::Manager::GameSceneVFXDataManager::Instance();
    const size_t waiting = pools->PoolOf("assets/game/vfx/fx_pooled")->InactiveCount() +
                           pools->PoolOf("assets/game/vfx/fx_loop")->InactiveCount();
    EXPECT_EQ(Objects(), objects + waiting);
    // Through DeInit every borrow goes back; a model destroyed outright takes those under it along.
    if (throughDeInit) {
      EXPECT_EQ(waiting, 2u);
    }
    pools->PoolOf("assets/game/vfx/fx_pooled")->Clear();
    pools->PoolOf("assets/game/vfx/fx_loop")->Clear();
    Run(0.1f);
    EXPECT_EQ(Objects(), objects);
  }
}

}  // namespace
}  // namespace actest
