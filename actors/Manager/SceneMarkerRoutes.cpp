/*
 * Fills in the callbacks through which map markers reach the battle's managers. Each one looks up
 * its manager when called, not when installed, so the routes may be set before the managers exist;
 * with no manager the call does nothing, and the life bar's answers null.
 */
#include "actors/Manager/SceneMarkerRoutes.h"

#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "actors/Manager/GameSceneLeadDataManager.h"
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
  auto& area = engine.GetOrAdd<Tags::AreaRoutes>();
  area.loadEnemies = [](const Framework::DataConfig::CsvTower& row) {
    if (auto* enemies = GameSceneEnemyDataManager::Instance()) enemies->Load(row, nullptr, nullptr);
  };
  // The area's birth point tags are updated before GenerateEnemy, which would otherwise run on the
  // state from before the release.
  area.releaseArea = [](int areaId) {
    auto* enemies = GameSceneEnemyDataManager::Instance();
    if (!enemies) return;
    enemies->UpdateEnemyBirthPointTags(areaId, true);
    enemies->GenerateEnemy();
  };
  area.stopEnemies = [] {
    if (auto* enemies = GameSceneEnemyDataManager::Instance()) enemies->StopGame();
  };
  area.resumeEnemies = [] {
    if (auto* enemies = GameSceneEnemyDataManager::Instance()) enemies->ResumeGame();
  };
  area.stopLead = [] {
    if (auto* lead = GameSceneLeadDataManager::Instance()) lead->GameStop();
  };
  area.resumeLead = [] {
    if (auto* lead = GameSceneLeadDataManager::Instance()) lead->GameResume();
  };
}

}  // namespace Game::Scripts::Game::Manager
