/*
 * Hands out birth positions for an area's enemies and lowers its total when one is lost; points
 * are held as references checked at each use, so one that no longer resolves is passed over.
 */
#include "battle/Manager/GameSceneArea.h"

#include <algorithm>

#include "battle/Tags/SceneTags.h"
#include "engine/core/Transform.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

using Framework::Utilities::Logger;

void GameSceneArea::SetBirthPoints(const std::vector<Tags::EnemyBirthPointTag*>& points) {
  birthPoints_.clear();
  for (auto* p : points)
    if (p) birthPoints_.emplace_back(p);
  reusePoint_ = 0;
}

engine::Vector3 GameSceneArea::TakeBirthPosition() {
  for (auto& ref : birthPoints_)
    if (auto* point = ref.get(); point && !point->IsUsed) {
      point->IsUsed = true;
      return point->gameObject()->transform()->position();
    }
  std::vector<Tags::EnemyBirthPointTag*> live;
  for (auto& ref : birthPoints_)
    if (auto* point = ref.get()) live.push_back(point);
  if (live.empty()) {
    Logger::Error("没有怪物出生点; 怪物出生在原点");
    return engine::Vector3(0.0f);
  }
  Logger::Warning("出生点不足, 重复使用出生点");
  // Three live points are reused as 0, 1, 2, 0.
  return live[reusePoint_++ % live.size()]->gameObject()->transform()->position();
}

// Total 5 with 3 fallen becomes 4; 3 with 3 fallen stays 3.
void GameSceneArea::LoseOne() { total_ = std::max(fallen_, total_ - 1); }

}  // namespace Game::Scripts::Game::Manager
