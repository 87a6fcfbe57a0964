/*
 * Answers for the lead by asking the lead manager afresh on every call, so no pointer is kept here
 * and a missing manager reads as null. Mask and Unit fall back on the lead's controller when the
 * manager has none to give. Current chooses between the running engine's link and a detached one.
 */
#include "actors/Enemy/EnemyLeadLink.h"

#include "actors/Manager/GameSceneLeadDataManager.h"
#include "actors/Wizard/WizardBase.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/Engine.h"

namespace Game::Scripts::Game::Enemy {

using Manager::GameSceneLeadDataManager;

engine::GameObject* EnemyLeadLink::Node() const {
  auto* leads = GameSceneLeadDataManager::Instance();
  return leads ? leads->GetTarget() : nullptr;
}

WizardBase* EnemyLeadLink::Controller() const {
  auto* leads = GameSceneLeadDataManager::Instance();
  return leads ? leads->GetWizardBase() : nullptr;
}

BodyMask* EnemyLeadLink::Mask() const {
  auto* leads = GameSceneLeadDataManager::Instance();
  BodyMask* mask = leads ? leads->GetWizardBodyMask() : nullptr;
  // Controller is virtual, so a link that overrides only that still supplies its own lead's mask
  // here, and its unit in Unit.
  if (!mask)
    if (auto* lead = Controller()) mask = lead->Mask();
  return mask;
}

std::shared_ptr<Scripts::Entity::WizardEntity> EnemyLeadLink::Unit() const {
  auto* leads = GameSceneLeadDataManager::Instance();
  auto unit = leads ? leads->GetWizardEntity() : nullptr;
  if (!unit)
    if (auto* lead = Controller()) unit = lead->Entity;
  return unit;
}

engine::GameObject* EnemyLeadLink::TakeTracePoint() {
  auto* leads = GameSceneLeadDataManager::Instance();
  return leads ? leads->GetTracePoint() : nullptr;
}

void EnemyLeadLink::FreeTracePoint(const engine::GameObject* point) {
  if (!point) return;
  if (auto* leads = GameSceneLeadDataManager::Instance()) leads->UpdateUsedPoint(point, false);
}

bool EnemyLeadLink::IsLive() const {
  const WizardBase* lead = Controller();
  // A controller whose state record is not there yet counts as not live.
  return lead && lead->WizardStateEntity && lead->WizardStateEntity->IsLive;
}

// The first call on an engine with no link creates the plain one, and later calls return that same
// object.
EnemyLeadLink& EnemyLeadLink::Of(engine::Engine& engine) { return engine.GetOrAdd<EnemyLeadLink>(); }

EnemyLeadLink& EnemyLeadLink::Current() {
  static EnemyLeadLink detached;  // no engine runs: a link that finds no lead
  engine::Engine* eng = engine::Engine::Current();
  return eng ? Of(*eng) : detached;
}

}  // namespace Game::Scripts::Game::Enemy
