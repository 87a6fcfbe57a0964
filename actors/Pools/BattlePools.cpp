/*
 * Turns a level's enemy total into pool sizes, first clamping it to 0 through 600 so that a
 * negative total never becomes a huge unsigned one.
 */
#include "actors/Pools/BattlePools.h"

#include <algorithm>

#include "actors/Pools/GameSceneHudManagers.h"
#include "battle/EventArgs/PayloadPool.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace Game::Scripts::Game::Manager {

int BattlePools::CrowdOf(int enemyTotal) { return std::clamp(enemyTotal, 0, kLargestCrowd); }

// Call after both HUD managers' Init: before it no bars are built, and Init zeroes the numbers'
// reserve. 100 enemies give 400 payloads, 600 tweens, 158 numbers and 101 bars.
void BattlePools::SizeFor(engine::Engine& engine, int enemyTotal) {
  const auto crowd = static_cast<std::size_t>(CrowdOf(enemyTotal));
  EventArgs::ReservePayloads(engine, crowd * kPayloadsPerEnemy);
  if (auto* tweens = engine::InstallTweens(engine)) tweens->Reserve(crowd * kTweensPerEnemy);
  if (auto* numbers = GameSceneHurtDataManager::Instance())
    numbers->Reserve(crowd * kNumbersPerTwoEnemies / 2 + kNumbersOverCrowd);
  if (auto* bars = GameSceneHPDataManager::Instance()) bars->Reserve(crowd + 1);
}

}  // namespace Game::Scripts::Game::Manager
