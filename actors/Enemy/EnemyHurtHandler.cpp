/*
 * Turns damage and death into animation, HP bar updates and battle events. Wizard_Hurt reads HP
 * that has already been reduced, reports it, then plays the reaction or, at zero, goes through
 * PlayEnemyHitBlowUpAndBack to OnKillThis. _deadReported lets one death through per Init, while
 * _isRun suspends the enemy's own decisions when it is knocked away, dead or its lead has died.
 * Subscribe ties the enemy to the hurt router and the lead's events from Init until death or
 * teardown.
 */
#include "actors/Enemy/EnemyHurtHandler.h"

#include "actors/Enemy/EnemyHurtRouter.h"
#include "actors/Enemy/EnemyLeadLink.h"
#include "actors/Pools/BattleHudViews.h"
#include "actors/Pools/GameSceneHudManagers.h"
#include "actors/Tags/HitTags.h"
#include "battle/EventArgs/PayloadPool.h"
#include "battle/Events.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "framework/Manager/EventManager.h"
#include "framework/Pool/SceneObjectExtension.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Enemy {

using Framework::Manager::EventManager;
using Framework::Utilities::Logger;
using Framework::Utilities::SceneObjectExtension;
using Framework::Utilities::Utility;
namespace Events = Framework::Events;

namespace {

// A missing point yields (0, 0), so the events below can still be sent without a mask.
engine::Vector2 ScreenPointOf(const engine::GameObject* point) {
  engine::Vector2 screen(0.0f);
  if (point) Utility::WorldToUIPoint(point->transform(), screen);
  return screen;
}

}  // namespace

// Rearms the death report, then attaches the hit components, reusing those already on the object.
// Without a model it returns early, and the enemy is not subscribed either.
void EnemyHurtHandler::Init() {
  EnemyAttackHandler::Init();
  _deadReported = false;
  auto* model = WizardGo.get();
  if (!model) return;
  // The flash component belongs on the object carrying the mesh; the movement reactions below go
  // on the model itself.
  engine::GameObject* meshObject = DissolveModelTag ? DissolveModelTag->gameObject() : model;
  EnemyHitTag = engine::Ref<Tags::EnemyHitTag>(SceneObjectExtension::AddOrGetComponent<Tags::EnemyHitTag>(meshObject));
  EnemyHitFlyUpTag =
      engine::Ref<Tags::EnemyHitFlyUpTag>(SceneObjectExtension::AddOrGetComponent<Tags::EnemyHitFlyUpTag>(model));
  EnemyHitBackTag =
      engine::Ref<Tags::EnemyHitBackTag>(SceneObjectExtension::AddOrGetComponent<Tags::EnemyHitBackTag>(model));
  EnemyHitSuckingTag =
      engine::Ref<Tags::EnemyHitSuckingTag>(SceneObjectExtension::AddOrGetComponent<Tags::EnemyHitSuckingTag>(model));
  EnemyHitBlowUpAndBackTag = engine::Ref<Tags::EnemyHitBlowUpAndBackTag>(
      SceneObjectExtension::AddOrGetComponent<Tags::EnemyHitBlowUpAndBackTag>(model));
  Subscribe(true);
}

void EnemyHurtHandler::DeInit() { EnemyAttackHandler::DeInit(); }

void EnemyHurtHandler::TearDown() {
  Subscribe(false);
  EnemyAttackHandler::TearDown();
}

// _listening makes the call idempotent: death unsubscribes first and the later teardown finds
// nothing left to do. Without an event bus the flag stays unchanged, so a later call can still
// take effect.
void EnemyHurtHandler::Subscribe(bool on) {
  auto* bus = EventManager::Instance();
  if (!bus || on == _listening) return;
  _listening = on;
  if (on) {
    if (auto* router = EnemyHurtRouter::Instance()) router->Join(this);
    bus->AddListener(Events::OnLeadDead, this, &EnemyHurtHandler::OnLeadDead);
    bus->AddListener(Events::OnLeadRebirth, this, &EnemyHurtHandler::OnLeadRebirth);
  } else {
    // Never made for a leave: at the application's quit the router may have gone already.
    if (auto* eng = engine::Engine::Current())
      if (auto* router = eng->Get<EnemyHurtRouter>()) router->Leave(this);
    bus->RemoveListener(Events::OnLeadDead, this, &EnemyHurtHandler::OnLeadDead);
    bus->RemoveListener(Events::OnLeadRebirth, this, &EnemyHurtHandler::OnLeadRebirth);
  }
}

// A dead enemy must stop listening, or the lead's rebirth would set _isRun again through
// OnLeadRebirth.
void EnemyHurtHandler::OnSelfDead() { Subscribe(false); }

void EnemyHurtHandler::OnLeadDead(const std::string&) {
  _isRun = false;
  PlayAnimation("idle");
}

void EnemyHurtHandler::OnLeadRebirth() { _isRun = true; }

void EnemyHurtHandler::ReportLife() {
  auto* bus = EventManager::Instance();
  if (!bus || !Entity) return;
  const BodyMask* mask = Mask();
  bus->DispatchEvent(Events::OnLiveSliderChangedValue,
                     EventArgs::PooledPayload<EventArgs::LiveSliderChangedValueEventArgs>(
                         ScreenPointOf(mask ? mask->HPMask.get() : nullptr), MuiHpBarView, Entity->HpNow(),
                         Entity->hpTop, false));
}

// Answers one damage event, ignoring those for other entities. No damage is subtracted here: the
// HP in Entity is taken as already up to date.
void EnemyHurtHandler::Wizard_Hurt(const EventArgs::HurtEventArgs& e) {
  if (!Entity || e.TargetWizardEntityId != Entity->WizardEntityId) return;
  if (!WizardStateEntity || !WizardStateEntity->IsLive) {
    Logger::Info("你都死了就不能受到伤害了");
    return;
  }
  // The bar is fetched on the first hurt, so an enemy that was never hit does not occupy one from
  // here.
  if (!MuiHpBarView)
    if (auto* bars = Manager::GameSceneHPDataManager::Instance())
      MuiHpBarView = engine::Ref<engine::Component>(bars->GetHpBar());
  ReportLife();
  EnemyLeadLink& lead = EnemyLeadLink::Current();
  const engine::GameObject* leadNode = lead.Node();
  auto* model = WizardGo.get();
  const float leadX = leadNode ? leadNode->transform()->position().x : 0.0f;
  const float ownX = model ? model->transform()->position().x : 0.0f;
  if (auto* bus = EventManager::Instance()) {
    const BodyMask* mask = Mask();
    // The last flag is true when the enemy has the smaller x: own 1 and lead 3 give -2, hence
    // true. A missing node counts as x = 0.
    bus->DispatchEvent(Events::OnWizardHurt, EventArgs::PooledPayload<EventArgs::WizardHurtEventArgs>(
                                                 ScreenPointOf(mask ? mask->HurtUIMask.get() : nullptr), false,
                                                 EventArgs::PooledPayload<EventArgs::HurtEventArgs>(e),
                                                 ownX - leadX < 0));
  }
  // A buff's damage or heal tick carries its buff id, not a skill's: it is no blow of a skill.
  const bool isTick = e.HurtType == Define::HurtType::BuffHurt || e.HurtType == Define::HurtType::HpRestore;
  const auto leadUnit = lead.Unit();
  if (!isTick) HitEffectHandler(leadUnit ? leadUnit->resName : std::string(), e.SkillId);
  // Checked ahead of the tick and boss exits, so a buff can kill and bosses die the same way. The
  // knock-away comes first because OnKillThis then starts the dead clip over its hit clip.
  if (Entity->HpNow() <= 0) {
    PlayEnemyHitBlowUpAndBack(leadNode ? leadNode->transform()->position() : engine::Vector3(0.0f));
    OnKillThis(false);
    return;
  }
  // Buff damage changes the bar and the number but neither flashes nor interrupts the enemy.
  if (e.HurtType == Define::HurtType::BuffHurt) return;
  if (auto* flash = EnemyHitTag.get()) flash->Hit(DissolveModelTag.get(), 0.04f);
  // Bosses and elites flash but skip the hit clip, so blows do not break off what they are doing.
  if (IsBossOrElite()) return;
  PlayAnimation("hit");
  if (isTick) return;
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto* row = data ? data->GetSkillById(e.SkillId) : nullptr;
  if (row && row->typeSkillProp.size() < 2) Logger::Error("----------啥技能------------------->" + std::to_string(e.SkillId));
}

// Ends the enemy's life once and tells the battle. With isHit true the dead clip is not started
// here, which leaves it to the caller.
void EnemyHurtHandler::OnKillThis(bool isHit) {
  if (_deadReported) return;  // one death per enemy: a second kill reports nothing
  _deadReported = true;
  if (auto* pull = EnemyHitSuckingTag.get()) pull->OnStop();
  _isRun = false;
  // The id is read before the entity is destroyed, because the death event further down still
  // carries it.
  const int unitId = OwnId();
  if (Entity) {
    Entity->ClearHpValue();
    Entity->DestroyWizardEntity();
  }
  NowWizardSkillEntity = nullptr;
  if (!isHit) PlayAnimation("dead");
  // Virtual: besides unsubscribing, EnemyBaseController gives back its trace point here, before
  // listeners hear of the death.
  OnSelfDead();
  // Comes after the HP was cleared, so the bar receives the final value, and before the reference
  // is dropped below. An enemy without a bar, such as one that dies unhurt at the guard point,
  // skips it.
  if (MuiHpBarView) ReportLife();
  auto* model = WizardGo.get();
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Events::OnEnemyDead,
                       EventArgs::EnemyDeadEventArgs(Number, unitId, Id,
                                                     model ? model->transform()->position() : engine::Vector3(0.0f),
                                                     BirthPosition, engine::Ref<engine::GameObject>(model)));
  MuiHpBarView = {};
}

// Stops the decisions for the length of the flight; ReturnToNormal settles what follows. Without
// the arc component no callback comes, and _isRun stays false.
void EnemyHurtHandler::PlayEnemyHitBlowUpAndBack(const engine::Vector3& srcPosition) {
  _isRun = false;
  PlayAnimation("hit");
  auto* arc = EnemyHitBlowUpAndBackTag.get();
  if (!arc) return;
  engine::Ref<EnemyHurtHandler> self(this);
  arc->OnStart(srcPosition, 2.0f, [self] {
    if (auto* me = self.get()) me->ReturnToNormal();
  });
}

// Called when the arc ends. A survivor resumes in idle, unless vertigo holds it, in which case
// _isRun stays false; at zero HP the dead clip is played.
void EnemyHurtHandler::ReturnToNormal() {
  if (!Entity) return;
  if (Entity->HpNow() > 0) {
    if (Entity->HasVertigoBuff()) return;
    _isRun = true;
    PlayAnimation("idle");
    return;
  }
  PlayAnimation("dead");
}

}  // namespace Game::Scripts::Game::Enemy
