/*
 * Forwards sign-in, snapshots and view reports to the engine's usage statistics service. For a
 * snapshot, the text chunks are pulled from StatisticsSnapshotSource, copied into
 * _playerDictionary and sent as one event per chunk. The source is looked up at each use, so it
 * can be set after this manager is created.
 */
#include "framework/Manager/GameStatisticsManager.h"

#include "engine/core/Engine.h"
#include "engine/services/UsageStatistics.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Manager {

using Utilities::Logger;

engine::UsageStatistics& GameStatisticsManager::Service() {
  engine::Engine* eng = engine::Engine::Current();
  // Instance() already needs an engine, so there is one here.
  return eng->GetOrAdd<engine::UsageStatistics>();
}

std::vector<std::string> GameStatisticsManager::Chunks(const std::function<std::vector<std::string>()>& source,
                                                       const char* what) {
  // A missing source is logged and gives no chunks, so the callers carry on and send nothing.
  if (!source) {
    Logger::Error(std::string("usage statistics: no source of the ") + what + " snapshot");
    return {};
  }
  return source();
}

void GameStatisticsManager::Send(const std::string& idPrefix, const std::vector<std::string>& chunks) {
  auto& service = Service();
  // The event id carries the chunk's position, so the order in which the source returns its chunks
  // is part of what is sent.
  for (size_t i = 0; i < chunks.size(); ++i) service.Event(idPrefix + std::to_string(i), chunks[i]);
}

void GameStatisticsManager::Init(const std::string& appKey, const std::string& channel) {
  Service().Start(appKey, channel);
}

void GameStatisticsManager::ProfileSignIn(const std::string& userId) { Service().SignIn(userId); }

void GameStatisticsManager::UpdateInLineInfo() {
  const auto* source = engine::Engine::Current()->Get<StatisticsSnapshotSource>();
  // A missing service becomes an empty function, so Chunks handles it and an unset `player` in the
  // same way.
  std::vector<std::string> chunks = Chunks(source ? source->player : nullptr, "player");
  // Each update replaces the whole map, so it holds the chunks of one snapshot at a time.
  _playerDictionary.clear();
  _playerDictionary["#PlayerEntity"] = chunks;
  Send("PlacementPlayerEntity_", chunks);
}

void GameStatisticsManager::UpdateUMInfo() {
  const auto* source = engine::Engine::Current()->Get<StatisticsSnapshotSource>();
  std::vector<std::string> chunks = Chunks(source ? source->counters : nullptr, "counters");
  _playerDictionary.clear();
  // The sizes are checked because the source may return fewer chunks. Only the first two are kept
  // here, while Send passes on all of them.
  if (!chunks.empty()) _playerDictionary["#InfoEntity"] = {chunks[0]};
  if (chunks.size() > 1) _playerDictionary["#LastUIEntity"] = {chunks[1]};
  Send("PlacementUMInfoEntity_", chunks);
}

void GameStatisticsManager::SaveLeaveGameInfo() {
  UpdateInLineInfo();
  UpdateUMInfo();
}

void GameStatisticsManager::UpdateUIInfo(const std::array<std::string, 2>& texts) {
  Send("PlacementLastUIEntity_", {texts[0], texts[1]});
}

void GameStatisticsManager::SaveOpenUITime(const std::string& uiKey, const std::string& time) {
  Service().Event(uiKey, time);
}

// Does nothing when the engine, the source or its `viewShown` is absent, so views can be shown
// without statistics being set up.
void GameStatisticsManager::OnViewShown(const std::string& viewName) {
  engine::Engine* eng = engine::Engine::Current();
  const auto* source = eng ? eng->Get<StatisticsSnapshotSource>() : nullptr;
  if (source && source->viewShown) source->viewShown(viewName);
}

std::string GameStatisticsManager::GetTestDeviceInfo() { return Service().TestDeviceInfo(); }

}  // namespace Framework::Manager
