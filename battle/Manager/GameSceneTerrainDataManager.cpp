/*
 * Builds a level's map and holds on to the markers found in it. Load goes from the level's row to
 * the map's path, instantiates the template and lets Init gather the markers; the completion runs
 * whether or not this worked. The area list and the enemy birth points are raw pointers into the
 * map's objects, so they are valid only until UnLoad, which empties them together with the map.
 */
#include "battle/Manager/GameSceneTerrainDataManager.h"

#include <charconv>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "engine/assets/AssetRef.h"
#include "engine/physics/Collider.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

namespace {
using Framework::Utilities::Logger;
constexpr int kGuardLife = 20;

// The whole text has to be a number: "12" is accepted, while "12a" fails because parsing stops
// before the end, and an empty text fails because there is no digit.
bool ParseId(const std::string& text, int& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}
}  // namespace

void GameSceneTerrainDataManager::Load(int id, Completion onComplete, std::shared_ptr<void> data) {
  _mONComplete = std::move(onComplete);
  auto* config = Framework::DataConfig::DataManager::Instance();
  const auto* row = config ? config->GetTowerById(id) : nullptr;
  if (!row) {
    Logger::Error("地图加载失败: 关卡 " + std::to_string(id) + " 不存在");
  } else {
    const std::string path = Framework::Utilities::AssetUtility::GetMapPath(std::to_string(row->towerName));
    auto* resources = Framework::Manager::ResourceRequestManager::Instance();
    // A missing manager, a missing asset and an asset of another type all come out as null here
    // and share the branch below.
    auto asset = resources ? std::dynamic_pointer_cast<engine::TemplateAsset>(resources->GetAsset(path)) : nullptr;
    // A missing map still completes, so the level goes on loading (with nothing to stand on).
    if (!asset) {
      Logger::Error("地图加载失败=>" + path);
    } else {
      auto made = engine::Instantiate(*asset, nullptr, engine::Vector3(0.0f), engine::math::Identity());
      if (!made.root) {
        Logger::Error("地图加载失败=>" + path + ": " + made.error);
      } else {
        // This replaces the reference without destroying a map that is already up, so UnLoad has
        // to come before the next Load.
        _mTerrain = engine::Ref<engine::GameObject>(made.root);
        Init(made.root);
      }
    }
  }
  // Reached on every path, the failed ones included. The data is moved on, so this manager keeps
  // no share in it.
  if (_mONComplete) _mONComplete(std::move(data));
}

void GameSceneTerrainDataManager::Init(engine::GameObject* terrain) {
  mapInfoTags.clear();
  auto* config = Framework::DataConfig::DataManager::Instance();
  for (auto* tag : terrain->GetComponentsInChildren<Tags::MapInfoTag>(true)) {
    MapArea area;
    area.Tag = tag;
    // A badly named area is logged but stays in the list, with no level row attached.
    if (!ParseId(tag->gameObject()->name(), area.TowerId))
      Logger::Error("地图区域名不是关卡ID=>" + tag->gameObject()->name());
    else
      area.TowerData = config ? config->GetTowerById(area.TowerId) : nullptr;
    mapInfoTags.push_back(area);
  }
  // A marker the map lacks gives an empty reference, and its getter then returns null; callers
  // have to expect that.
  _leadBirthPointTag = engine::Ref<Tags::LeadBirthPointTag>(terrain->GetComponentInChildren<Tags::LeadBirthPointTag>(true));
  _guardPointTag = engine::Ref<Tags::GuardPointTag>(terrain->GetComponentInChildren<Tags::GuardPointTag>(true));
  // At first the list holds the birth points of the whole map. Asking for one area's points
  // narrows it.
  _enemyBirthPointTags = terrain->GetComponentsInChildren<Tags::EnemyBirthPointTag>(true);
  _nextTowerPointTag = engine::Ref<Tags::NextTowerPointTag>(terrain->GetComponentInChildren<Tags::NextTowerPointTag>(true));
  // The portal opens once its effect has played.
  if (auto* portal = _nextTowerPointTag.get())
    if (auto* trigger = portal->gameObject()->GetComponent<engine::Collider>()) trigger->SetEnabled(false);
  // Only a map with a guarded point gets a starting life.
  if (_guardPointTag.get()) SetGuardHpValue(kGuardLife);
}

void GameSceneTerrainDataManager::UnLoad() {
  // The markers were found inside this object and go with it, which is why the lists and
  // references below are emptied too.
  if (auto* terrain = _mTerrain.get()) engine::Destroy(terrain);
  _mTerrain = {};
  _mONComplete = nullptr;
  _enemyBirthPointTags.clear();
  _leadBirthPointTag = {};
  _guardPointTag = {};
  _nextTowerPointTag = {};
  mapInfoTags.clear();
}

Tags::MapInfoTag* GameSceneTerrainDataManager::GetCurrentLevelJump(int currentId) const {
  for (const MapArea& area : mapInfoTags)
    if (area.TowerId == currentId && area.Tag) return area.Tag;
  return nullptr;
}

std::vector<Tags::EnemyBirthPointTag*> GameSceneTerrainDataManager::GetEnemyBirthPointTags(int towerId) {
  Tags::MapInfoTag* area = GetCurrentLevelJump(towerId);
  if (!area) return {};
  std::vector<Tags::EnemyBirthPointTag*> points;
  // An area without a holder gives no points and also empties the stored list. An unknown area
  // returned earlier and leaves the stored list as it was.
  if (engine::GameObject* holder = area->EnemyBirthPoint.get()) holder->GetComponentsInChildren(points, true);
  _enemyBirthPointTags = points;
  return points;
}

Tags::LeadBirthPointTag* GameSceneTerrainDataManager::GetLeadBirthPointTag() const { return _leadBirthPointTag.get(); }
Tags::GuardPointTag* GameSceneTerrainDataManager::GetGuardPointTag() const { return _guardPointTag.get(); }
Tags::NextTowerPointTag* GameSceneTerrainDataManager::GetNextTowerPointTag() const { return _nextTowerPointTag.get(); }

void GameSceneTerrainDataManager::SetGuardHpValue(int val) {
  if (auto* guard = _guardPointTag.get()) guard->SetValue(val);
}

void GameSceneTerrainDataManager::UpdateValue() {
  if (auto* guard = _guardPointTag.get()) guard->UpdateValue();
}

}  // namespace Game::Scripts::Game::Manager
