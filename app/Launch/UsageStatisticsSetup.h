#pragma once
// The usage statistics of a game run: a local file in the data folder, and what this machine
// may tell about itself.
#include <string>

#include "engine/services/UsageStatistics.h"

namespace engine {
class Engine;
}

namespace Framework {

// The file of the run's usage events, in the data folder.
inline constexpr const char* kStatisticsFileName = "statistics.jsonl";

// The device details: the model always; the host name and machine identifier only in debug
// builds, where they are also the only ones written.
engine::DeviceDetails ReadDeviceDetails();
// Installs the statistics service writing to `dataDir`/statistics.jsonl; it starts with the
// lobby start-up, once the player's data is loaded.
void InstallUsageStatistics(engine::Engine& engine, const std::string& dataDir);

}  // namespace Framework
