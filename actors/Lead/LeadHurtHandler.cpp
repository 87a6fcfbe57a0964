/*
 * Turns each hurt event addressed to the lead into what the player sees and, at zero life, into
 * the lead's death. Init subscribes Wizard_Hurt on the bus and TearDown takes it off again. The
 * handler subtracts no life itself: it reads HpNow from the entity, so the hit must already be
 * booked when the event arrives. From that value it reports number and bar, then a low-life
 * warning, then the attacker's effect, and death last.
 */
#include "actors/Lead/LeadHurtHandler.h"

#include <memory>
#include <string>

#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "actors/Pools/BattleHudViews.h"
#include "actors/Pools/GameSceneHudManagers.h"
#include "battle/EventArgs/PayloadPool.h"
#include "battle/Events.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/Transform.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Lead {

using Framework::Manager::EventManager;
using Framework::Utilities::Logger;
using Framework::Utilities::Utility;
namespace Ev = Framework::Events;

// The flag keeps a repeated Init from subscribing twice. Without a bus it stays false, so a later
// Init tries again.
void LeadHurtHandler::Init() {
  LeadAttackHandler::Init();
  if (auto* bus = EventManager::Instance(); bus && !_hurtListening)
    _hurtListening = bus->AddListener(Ev::Wizard_Hurt, this, &LeadHurtHandler::Wizard_Hurt);
}

// The hurt subscription outlives DeInit; TearDown alone ends it.
void LeadHurtHandler::DeInit() { LeadAttackHandler::DeInit(); }

void LeadHurtHandler::TearDown() {
  if (_hurtListening)
    if (auto* bus = EventManager::Instance())
      bus->RemoveListener(Ev::Wizard_Hurt, this, &LeadHurtHandler::Wizard_Hurt);
  _hurtListening = false;
  LeadAttackHandler::TearDown();
}

// With a top of 100, life 9 gives 0.09 and warns, while 10 gives about 0.1000000015 and does not.
// 0 of 0 is NaN, which fails the comparison.
bool LeadHurtHandler::IsLowLife(int hpNow, int hpTop) {
  // The single-precision quotient of an exact tenth lies just above 0.1: exactly 10 % does not warn.
  const float q = static_cast<float>(hpNow) / static_cast<float>(hpTop);
  return static_cast<double>(q) <= 0.1;
}

// Fetched on the first hit and kept. While no bar manager exists the reference stays empty, and
// the next hit asks again.
void LeadHurtHandler::EnsureHpBar() {
  if (MuiHpBarView) return;
  if (auto* bars = Manager::GameSceneHPDataManager::Instance())
    MuiHpBarView = engine::Ref<engine::Component>(bars->GetHpBar());
}

void LeadHurtHandler::Wizard_Hurt(const EventArgs::HurtEventArgs& hurt) {
  if (!Entity || Entity->WizardEntityId != hurt.TargetWizardEntityId) return;
  // Hits landing after death end here, so they show no number and cannot repeat the death below.
  if (!WizardStateEntity || !WizardStateEntity->IsLive) return;
  EnsureHpBar();
  auto* bus = EventManager::Instance();
  BodyMask* mask = Mask();
  if (bus) {
    // A missing mask point leaves its position at (0, 0); the events still go out.
    engine::Vector2 hurtPoint(0.0f), hpPoint(0.0f);
    if (mask && mask->HurtUIMask) Utility::WorldToUIPoint(mask->HurtUIMask->transform(), hurtPoint);
    if (mask && mask->HPMask) Utility::WorldToUIPoint(mask->HPMask->transform(), hpPoint);
    bus->DispatchEvent(Ev::OnWizardHurt, EventArgs::PooledPayload<EventArgs::WizardHurtEventArgs>(
                                             hurtPoint, true, EventArgs::PooledPayload<EventArgs::HurtEventArgs>(hurt),
                                             false));
    bus->DispatchEvent(Ev::OnLiveSliderChangedValue,
                       EventArgs::PooledPayload<EventArgs::LiveSliderChangedValueEventArgs>(
                           hpPoint, MuiHpBarView, Entity->HpNow(), Entity->hpTop, true));
    // A killing blow passes this too (0 / 100 = 0), so its warning precedes OnLeadDead.
    if (IsLowLife(Entity->HpNow(), Entity->hpTop))
      bus->DispatchEvent(Ev::OnLeadHpWarning,
                         EventArgs::PooledPayload<EventArgs::HpWarningEventArgs>(Entity->HpNow(), Entity->hpTop));
  }
  // The attacker's hit effect belongs to its blow; a buff's damage or heal tick shows none again.
  const bool isTick = hurt.HurtType == Define::HurtType::BuffHurt || hurt.HurtType == Define::HurtType::HpRestore;
  // An attacker the enemy manager no longer finds simply leaves no effect.
  if (!isTick)
    if (auto* enemies = Manager::GameSceneEnemyDataManager::Instance())
      if (auto source = enemies->GetWizardEntity(hurt.SourceWizardEntityId))
        HitEffectHandler(source->resName, hurt.SkillId);
  if (Entity->HpNow() <= 0) {
    _isRun = false;
    PlayAnimation("dead");
    // The death must stand even if the model lacks its "dead" clip: no second death is sent.
    WizardStateEntity->IsLive = false;
    if (auto* sound = Framework::Manager::SoundManager::Instance())
      sound->PlaySound(Framework::Utilities::AssetUtility::GetSoundPath("game", "role_death"));
    // IsLive is already false here, so a hurt event raised by a listener is dropped at the check
    // above.
    if (bus) bus->DispatchEvent(Ev::OnLeadDead, std::to_string(Entity->WizardEntityId));
  }
}

}  // namespace Game::Scripts::Game::Lead
