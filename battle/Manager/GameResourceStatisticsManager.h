#pragma once
// The asset census of a level: every path the level can instantiate while it runs (its map, the
// battle's common assets, the lead and every enemy kind with the effects of their skills and
// buffs), each listed once, so the loader requests each asset once and the level is then built
// from the cache without waiting.
#include <string>
#include <vector>

#include "framework/Common/SingletonManager.h"

namespace Framework::DataConfig {
class CsvTower;
}

namespace Game::Scripts::Game::Manager {

class GameResourceStatisticsManager final : public Framework::Common::SingletonManager<GameResourceStatisticsManager> {
 public:
  using AssetList = std::vector<std::string>;

  // The level's unique paths; logged as JSON. A level id without a row gives the common list.
  AssetList Analysis(int towerId);
  // The assets every battle uses: damage numbers, life bars, warning areas and common effects.
  static AssetList GetCommonList();
  // The row's map, unless already listed.
  static void Map(const Framework::DataConfig::CsvTower& csvTower, AssetList& list);
  // The model of a unit row and the effects of its skills and their buffs, unless already listed.
  static void Wizard(int wizardId, AssetList& list);

 private:
  static void Level(const Framework::DataConfig::CsvTower& row, AssetList& list, bool withMap);
};

}  // namespace Game::Scripts::Game::Manager
