/*
 * Ids come from counters stored in the engine itself, so each engine counts from 1, and the 0
 * returned without one is never a counted id.
 */
#include "data/Entity/BattleIds.h"

#include "engine/core/Engine.h"

namespace Game::Scripts::Entity {

BattleIds& BattleIds::Of(engine::Engine& engine) { return engine.GetOrAdd<BattleIds>(); }

int32_t BattleIds::NewWizardEntityId() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? Of(*eng).NextWizardEntityId() : 0;
}

int32_t BattleIds::NewSpawnCode() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? Of(*eng).NextSpawnCode() : 0;
}

}  // namespace Game::Scripts::Entity
