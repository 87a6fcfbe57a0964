// The effect layers: one object per path and actor, replay, completion, the pooled cache and its
// leases, buffs and the stun.
#include "actors/Pools/GameSceneVFXDataManager.h"
#include "actors/Tags/VFXTags.h"
#include "data/Events.h"
#include "framework/Pool/VFXTag.h"
#include "tests/actors/ActorFixture.h"

namespace actest {
namespace {

using Game::Scripts::Game::Manager::GameSceneVFXDataManager;
using Game::Scripts::Game::Tags::VFXTag;
constexpr const char* kSelf = "assets/game/vfx/fx_self";
constexpr const char* kLoop = "assets/game/vfx/fx_loop";
constexpr const char* kPooled = "assets/game/vfx/fx_pooled";

size_t CopiesUnder(const engine::GameObject* parent, const std::string& name) {
  size_t n = 0;
  for (size_t i = 0; i < parent->childCount(); ++i) n += parent->GetChild(i)->name() == name;
  return n;
}

TEST_F(ActorWorld, ABodyEffectIsMadeOncePerPathAndReplayed) {
  Fighter f = MakeFighter(StandardClips());
  auto* effectPoint = f.mask->EffectMask.get();
  f.actor->PlaySelfVFX("fx_self");
  Run(0.2f);
  auto* tag = f.actor->SelfVFX(kSelf);
  ASSERT_NE(tag, nullptr);
  EXPECT_GT(tag->ElapseTime(), 0.1f);
  f.actor->PlaySelfVFX("fx_self");  // while playing: the same object from the start
  EXPECT_EQ(CopiesUnder(effectPoint, "fx_self"), 1u);
  Run(0.7f);  // completed: hidden, still cached, its marker at rest
  EXPECT_EQ(f.actor->SelfVFX(kSelf), tag);
  EXPECT_FALSE(tag->enabled());
  f.actor->PlaySelfVFX("fx_self");
  EXPECT_EQ(CopiesUnder(effectPoint, "fx_self"), 1u);

  // A looping effect made a second time does not play beside the first.
  f.actor->PlaySelfVFX("fx_loop");
  f.actor->GenerateSelfVFX(kLoop, effectPoint);
  engine->Frame();
  EXPECT_EQ(CopiesUnder(effectPoint, "fx_loop"), 1u);
}

TEST_F(ActorWorld, PooledEffectsShowOncePerPathAndGoBackWhenDone) {
  Fighter f = MakeFighter(StandardClips());
  auto* pools = GameSceneVFXDataManager::Instance();
  f.actor->GenerateVFX(kPooled, f.mask->EffectMask.get(), false);
  f.actor->GenerateVFX(kPooled, f.mask->EffectMask.get(), false);  // cached: nothing more
  EXPECT_EQ(pools->PoolCount(), 1u);
  EXPECT_EQ(CopiesUnder(f.mask->EffectMask.get(), "fx_pooled"), 1u);
  Run(0.6f);  // 0.4 s effect: back in its pool, the entry gone
  EXPECT_FALSE(f.actor->HasVFX(kPooled));
  EXPECT_EQ(pools->PoolOf(kPooled)->InactiveCount(), 1u);
  f.actor->GenerateVFX(kPooled, f.mask->EffectMask.get(), false);  // shown again, the same object
  EXPECT_TRUE(f.actor->HasVFX(kPooled));
  EXPECT_EQ(pools->PoolOf(kPooled)->InactiveCount(), 0u);
  Run(0.1f);
  EXPECT_TRUE(f.actor->HasVFX(kPooled));  // its marker ticks again after the reuse

  // ClearVFX hands back the ordinary ones and forgets the buff ones, which stay.
  f.actor->GenerateVFX(kLoop, nullptr, true);
  auto* buffEffect = pools->PoolOf(kLoop);
  f.actor->ClearVFX();
  EXPECT_FALSE(f.actor->HasVFX(kPooled));
  EXPECT_FALSE(f.actor->HasVFX(kLoop));
  EXPECT_EQ(pools->PoolOf(kPooled)->InactiveCount(), 1u);
  EXPECT_EQ(buffEffect->InactiveCount(), 0u);
}

TEST_F(ActorWorld, AFighterNeverGivesBackAnotherFightersEffect) {
  Fighter a = MakeFighter(StandardClips(), 7);
  Fighter b = MakeFighter(StandardClips(), 8);
  auto* pools = GameSceneVFXDataManager::Instance();
  a.actor->GenerateVFX(kPooled, nullptr, false);
  VFXTag* effect = a.actor->PooledVFX(kPooled);
  ASSERT_NE(effect, nullptr);
  // The effect goes back behind A's back (a pool user returns it); B then borrows that object.
  pools->ReturnObject(effect);
  b.actor->GenerateVFX(kPooled, nullptr, false);
  ASSERT_EQ(b.actor->PooledVFX(kPooled), effect);
  for (bool clear : {false, true}) {
    if (clear)
      a.actor->ClearVFX();
    else
      a.actor->RemoveVFX(kPooled);
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    EXPECT_EQ(pools->PoolOf(kPooled)->InactiveCount(), 0u);
  }
  b.actor->RemoveVFX(kPooled);  // the borrower's own return goes through
  EXPECT_EQ(pools->PoolOf(kPooled)->InactiveCount(), 1u);
}

TEST_F(ActorWorld, BuffsShowTheirEffectAndTheStunHoldsTheFighter) {
  Fighter f = MakeFighter(StandardClips());
  f.actor->OnStart();
  f.actor->SetIsRun(true);
  using Game::Scripts::Game::EventArgs::WizardAddBuffEventArgs;
  using Game::Scripts::Game::EventArgs::WizardRemoveBuffEventArgs;
  Bus()->DispatchEvent(Framework::Events::OnWizardAddBuff, WizardAddBuffEventArgs(8, 1));  // another unit
  engine->Frame();
  EXPECT_FALSE(f.actor->HasBuffVFX("assets/game/vfx/fx_buff"));
  Bus()->DispatchEvent(Framework::Events::OnWizardAddBuff, WizardAddBuffEventArgs(7, 1));
  engine->Frame();
  auto* buff = f.actor->BuffVFX("assets/game/vfx/fx_buff");
  ASSERT_NE(buff, nullptr);
  EXPECT_EQ(buff->gameObject()->parent(), f.mask->HitEffectMask.get());
  EXPECT_TRUE(f.unit->HasBuff("1"));
  EXPECT_TRUE(f.actor->IsRun());

  f.actor->PlayAnimation("attack1");
  Bus()->DispatchEvent(Framework::Events::OnWizardAddBuff, WizardAddBuffEventArgs(7, 5));
  engine->Frame();
  EXPECT_FALSE(f.actor->IsRun());
  EXPECT_EQ(f.actor->CurrentAnimationName(), "idle");
  EXPECT_FALSE(f.unit->HasBuff("5"));  // a stun adds no record through this layer
  f.actor->MoveNow({1, 0});  // a drag while stunned is ignored
  EXPECT_FALSE(f.actor->IsMoving);
  Bus()->DispatchEvent(Framework::Events::OnWizardRemoveBuff, WizardRemoveBuffEventArgs(7, 5));
  engine->Frame();
  EXPECT_TRUE(f.actor->IsRun());
  EXPECT_EQ(f.actor->WizardStateEntity->WizardState, Game::Scripts::Game::Entity::WizardState::Idle);
}

TEST_F(ActorWorld, HitAndActionEffectsPlayAtTheirPoints) {
  Fighter f = MakeFighter(StandardClips(), 7, {2, 0, 1});
  f.actor->HitEffectHandler("anyone", 900);
  auto* hitPoint = f.mask->HitEffectMask.get();
  EXPECT_EQ(CopiesUnder(hitPoint, "fx_hit"), 1u);
  f.actor->HitEffectHandler("anyone", 900);
  f.actor->HitEffectHandler("anyone", 4242);  // no such skill: nothing
  EXPECT_EQ(CopiesUnder(hitPoint, "fx_hit"), 1u);

  f.actor->ActionSkillVFX(7, Event(0, "PlayActionSkillVFX"));  // no skill being cast: nothing
  EXPECT_FALSE(f.actor->HasActionVFX("assets/game/vfx/fx_action"));
  f.actor->NowWizardSkillEntity = f.unit->listWizardSkill.front();
  f.actor->ActionSkillVFX(7, Event(0, "PlayActionSkillVFX"));
  ASSERT_TRUE(f.actor->HasActionVFX("assets/game/vfx/fx_action"));
  auto* go = f.actor->RestartActionVFX("assets/game/vfx/fx_action");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->transform()->position(), engine::Vector3(2, 0, 1));
}

}  // namespace
}  // namespace actest
