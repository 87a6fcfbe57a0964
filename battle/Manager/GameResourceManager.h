#pragma once
// Loads a level's asset list into the asset cache, one progress event per asset
// ("OnGameLoadingProgress") and "OnGameAssetLoadComplete" after the last. The assets stay in the
// loader's cache, where the battle parts take them by path.
#include <memory>
#include <string>
#include <vector>

#include "framework/Common/SingletonManager.h"

namespace engine {
class Asset;
}

namespace Game::Scripts::Game::Manager {

class GameResourceManager final : public Framework::Common::SingletonManager<GameResourceManager> {
 public:
  // Starts loading; an empty list completes at once. A path that has no asset still counts.
  void Load(const std::vector<std::string>& assetList);
  // One loaded path (or one that has no asset).
  void Action(const std::string& assetPath, const std::shared_ptr<engine::Asset>& asset, const std::shared_ptr<void>& data);

  int TotalCount = 0;
  int CurrentCount = 0;

 private:
  // Callbacks of an earlier list that arrive after a new one started are not counted.
  std::shared_ptr<int> session_;
};

}  // namespace Game::Scripts::Game::Manager
