#pragma once
// Who a blow can reach: the enemies near a point and whether the lead is near one. The lead's hit
// shapes and the bullets ask here; the answers come from the enemy and lead managers unless the
// engine carries a StrikeTargets service, which then answers instead (a scene of hand-made
// fighters, a tool). An unset function of the service falls back to its manager.
#include <functional>
#include <vector>

#include "engine/math/Math.h"

namespace Game::Scripts::Game::Enemy {
class EnemyBaseController;
}

namespace Game::Scripts::Game {

struct StrikeTargets {
  using EnemyList = std::vector<Enemy::EnemyBaseController*>;
  // The enemies listed as alive within `distance` (inclusive) of `position`.
  std::function<EnemyList(const engine::Vector3& position, float distance)> enemiesNear;
  // The lead's hit point lies within `distance` (inclusive) of `position`.
  std::function<bool(const engine::Vector3& position, float distance)> leadWithin;

  static EnemyList EnemiesNear(const engine::Vector3& position, float distance);
  // The same into `out` (cleared first), whose capacity is kept for the next call.
  static void EnemiesNear(const engine::Vector3& position, float distance, EnemyList& out);
  static bool LeadWithin(const engine::Vector3& position, float distance);
};

}  // namespace Game::Scripts::Game
