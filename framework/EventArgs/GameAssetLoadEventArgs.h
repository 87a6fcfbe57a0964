#pragma once
// Payloads of the loading progress and completion events, shared by start-up and battle loading.
#include "framework/Manager/BaseEventArgs.h"

namespace Game::Scripts::Game::EventArgs {

class GameAssetLoadingProgressEventArgs : public Framework::Manager::BaseEventArgs {
 public:
  GameAssetLoadingProgressEventArgs(int loadedCount, int totalCount) : LoadedCount(loadedCount), TotalCount(totalCount) {}
  int LoadedCount;
  int TotalCount;
  nlohmann::ordered_json ToJson() const override { return {{"LoadedCount", LoadedCount}, {"TotalCount", TotalCount}}; }
};

class GameAssetLoadCompleteEventArgs : public Framework::Manager::BaseEventArgs {};

}  // namespace Game::Scripts::Game::EventArgs
