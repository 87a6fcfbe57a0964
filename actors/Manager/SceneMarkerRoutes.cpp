#include "actors/Manager/SceneMarkerRoutes.h"

#include "actors/Pools/BattleHudViews.h"
#include "actors/Pools/GameSceneHudManagers.h"
#include "battle/Tags/SceneTags.h"
#include "engine/core/Engine.h"

namespace Game::Scripts::Game::Manager {

void InstallSceneMarkerRoutes(engine::Engine& engine) {
  engine.GetOrAdd<Tags::GuardPointTag::BarSource>().getHpBar = []() -> engine::Component* {
    auto* bars = GameSceneHPDataManager::Instance();
    return bars ? bars->GetHpBar() : nullptr;
  };
}

}  // namespace Game::Scripts::Game::Manager
