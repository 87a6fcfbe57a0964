#pragma once
// The level's map, instantiated from the asset cache, and the markers it carries: the lead's birth
// point, the enemy birth points, the guarded point, the portal and one area marker per level of a
// multi-area map.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/Common/SingletonManager.h"

namespace Framework::DataConfig {
class CsvTower;
}
namespace Game::Scripts::Game::Tags {
class EnemyBirthPointTag;
class LeadBirthPointTag;
class GuardPointTag;
class NextTowerPointTag;
class MapInfoTag;
}  // namespace Game::Scripts::Game::Tags

namespace Game::Scripts::Game::Manager {

class GameSceneTerrainDataManager final : public Framework::Common::SingletonManager<GameSceneTerrainDataManager> {
 public:
  using Completion = std::function<void(std::shared_ptr<void>)>;

  // Builds the map of level `id`; calls onComplete(data) before it returns.
  void Load(int id, Completion onComplete, std::shared_ptr<void> data);
  void UnLoad();
  Tags::MapInfoTag* GetCurrentLevelJump(int currentId) const;
  // The birth points of the area of `towerId` (they become the stored list); empty without one.
  std::vector<Tags::EnemyBirthPointTag*> GetEnemyBirthPointTags(int towerId);
  const std::vector<Tags::EnemyBirthPointTag*>& GetEnemyBirthPointTags() const { return _enemyBirthPointTags; }
  Tags::LeadBirthPointTag* GetLeadBirthPointTag() const;
  Tags::GuardPointTag* GetGuardPointTag() const;
  Tags::NextTowerPointTag* GetNextTowerPointTag() const;
  void SetId(int id) { _id = id; }
  int GetId() const { return _id; }
  void SetGuardHpValue(int val);
  // An enemy reached the guarded point: it loses one life.
  void UpdateValue();
  engine::GameObject* Terrain() const { return _mTerrain.get(); }
  // The areas of a multi-area map, each with the level id its object is named by.
  struct MapArea {
    Tags::MapInfoTag* Tag = nullptr;
    int TowerId = 0;
    const Framework::DataConfig::CsvTower* TowerData = nullptr;
  };
  const std::vector<MapArea>& Areas() const { return mapInfoTags; }

 private:
  void Init(engine::GameObject* terrain);

  std::vector<Tags::EnemyBirthPointTag*> _enemyBirthPointTags;
  engine::Ref<Tags::LeadBirthPointTag> _leadBirthPointTag;
  engine::Ref<Tags::GuardPointTag> _guardPointTag;
  engine::Ref<Tags::NextTowerPointTag> _nextTowerPointTag;
  Completion _mONComplete;
  engine::Ref<engine::GameObject> _mTerrain;
  int _id = 0;
  std::vector<MapArea> mapInfoTags;
};

}  // namespace Game::Scripts::Game::Manager
