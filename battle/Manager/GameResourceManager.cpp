/*
 * Turns a list of asset paths into asynchronous requests and counts the answers as they come back.
 * Load resets the counters and opens a session; each callback of the current session passes
 * through Action, which reports progress and, once the two counts meet, completion.
 */
#include "battle/Manager/GameResourceManager.h"

#include "battle/Events.h"
#include "framework/EventArgs/GameAssetLoadEventArgs.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"

namespace Game::Scripts::Game::Manager {

namespace {
namespace Events = Framework::Events;
using Framework::Manager::EventManager;
}  // namespace

void GameResourceManager::Load(const std::vector<std::string>& assetList) {
  CurrentCount = 0;
  TotalCount = static_cast<int>(assetList.size());
  // Replacing the pointer frees the previous token, so the weak copies held by callbacks of the
  // earlier list expire and cannot raise the counters just reset.
  session_ = std::make_shared<int>(0);
  auto* bus = EventManager::Instance();
  if (assetList.empty()) {
    if (bus) bus->DispatchEvent(Events::OnGameAssetLoadComplete, EventArgs::GameAssetLoadCompleteEventArgs());
    return;
  }
  auto* resources = Framework::Manager::ResourceRequestManager::Instance();
  if (!resources) return;
  std::weak_ptr<int> session = session_;
  for (const std::string& path : assetList) {
    resources->LoadAsync(path, [this, session](const std::string& p, std::shared_ptr<engine::Asset> asset,
                                               std::shared_ptr<void> data) {
      if (session.expired()) return;
      Action(p, asset, data);
    });
  }
}

void GameResourceManager::Action(const std::string&, const std::shared_ptr<engine::Asset>&, const std::shared_ptr<void>&) {
  ++CurrentCount;
  auto* bus = EventManager::Instance();
  if (!bus) return;
  bus->DispatchEvent(Events::OnGameLoadingProgress,
                     EventArgs::GameAssetLoadingProgressEventArgs(CurrentCount, TotalCount));
  // Three paths give progress 1/3, 2/3 and 3/3, and only the last is followed by completion.
  if (CurrentCount == TotalCount)
    bus->DispatchEvent(Events::OnGameAssetLoadComplete, EventArgs::GameAssetLoadCompleteEventArgs());
}

}  // namespace Game::Scripts::Game::Manager
