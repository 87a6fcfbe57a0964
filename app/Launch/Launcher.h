#pragma once
// The launcher: from an empty scene to the lobby. Loads the configuration asset, has the player
// data created, loads the icon atlases with progress events and finally opens the lobby bars.
// Start-up always ends: atlases that cannot be had are logged and counted as done. A configuration
// that is missing or does not parse stops start-up with the reason on the loading view.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/time/Routine.h"

class Launcher : public engine::Component {
 public:
  static constexpr const char* kConfigPath = "Csv/csv";

  bool initComplete = false;
  int32_t atlasIconTotalCount = 0;
  int32_t atlasIconLoadedCount = 0;  // atlases done, loaded or failed

  void Awake() override { SetFrameRate(); }
  void Start() override { BeginStartup(); }
  void OnApplicationFocus(bool focus) override { OnFocusChanged(focus); }

  void SetFrameRate();
  void BeginStartup();
  engine::Routine LoadConfigCsv(std::string version);
  void OnCSVComplete();
  void LoadAtlasIconConfigAction(const std::string& path, std::shared_ptr<engine::Asset> asset, std::shared_ptr<void> data);
  void LoadAtlasIconAction(const std::string& iconPath, std::shared_ptr<engine::Asset> asset, std::shared_ptr<void> data);
  void LoadCom();
  void OnFocusChanged(bool focus);

  int32_t atlasIconFailedCount() const { return atlasIconFailedCount_; }

 private:
  void FailStartup(const std::string& playerText, const std::string& logText);
  void CountAtlasDone();
  void DispatchProgress();

  int32_t atlasIconFailedCount_ = 0;
  bool completed_ = false;
};
