#pragma once
// The one door to the usage statistics: starts the service, signs the player in and sends the
// statistics snapshots and view-opening events. The snapshots are the player data's, which lies
// above this layer, so the data library hands in their source (StatisticsSnapshotSource).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/Common/SingletonManager.h"

namespace engine {
class UsageStatistics;
}

namespace Framework::Manager {

// What the player data gives the statistics, an engine service: the JSON chunks of the two sent
// snapshots (three of the player's snapshot, two of the rewarded-video counters) and the
// counting of tracked view openings.
struct StatisticsSnapshotSource {
  std::function<std::vector<std::string>()> player;
  std::function<std::vector<std::string>()> counters;
  std::function<void(const std::string&)> viewShown;
};

class GameStatisticsManager final : public Common::SingletonManager<GameStatisticsManager> {
 public:
  void Init(const std::string& appKey, const std::string& channel);
  void ProfileSignIn(const std::string& userId);
  // The player's snapshot as "PlacementPlayerEntity_0" to "_2".
  void UpdateInLineInfo();
  // The rewarded-video counters as "PlacementUMInfoEntity_0" and "_1".
  void UpdateUMInfo();
  void SaveLeaveGameInfo();
  // The open-view report as "PlacementLastUIEntity_0" and "_1".
  void UpdateUIInfo(const std::array<std::string, 2>& texts);
  void SaveOpenUITime(const std::string& uiKey, const std::string& time);
  std::string GetTestDeviceInfo();
  // The view manager reports every view it shows; tracked ones are counted and sent.
  static void OnViewShown(const std::string& viewName);
  // The event-analytics service has no stand-in; its entry points are kept for their callers.
  void TrackEvent(const std::string& /*eKey*/, const std::map<std::string, std::string>& /*values*/) {}
  static void InitEventAnalytics(const std::string& /*appKey*/, const std::string& /*channel*/,
                                 const std::string& /*version*/) {}
  static void SetEventAnalyticsUser(const std::string& /*user*/) {}
  static void SetEventAnalyticsLevel(int32_t /*level*/) {}

  // The chunks of the last sends, under "#PlayerEntity", "#InfoEntity" and "#LastUIEntity".
  const std::map<std::string, std::vector<std::string>>& playerDictionary() const { return _playerDictionary; }

 private:
  // The engine's service; a memory one when the game set none (tests, tools).
  static engine::UsageStatistics& Service();
  static std::vector<std::string> Chunks(const std::function<std::vector<std::string>()>& source, const char* what);
  void Send(const std::string& idPrefix, const std::vector<std::string>& chunks);

  std::map<std::string, std::vector<std::string>> _playerDictionary;
};

}  // namespace Framework::Manager
