/*
 * Gathers what the machine tells about itself, from system files with a system call as fallback,
 * and registers with the engine a statistics service built from it, the data folder's path and the
 * engine's clock.
 */
#include "app/Launch/UsageStatisticsSetup.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Engine.h"

namespace Framework {

namespace {

// A file that is missing or unreadable gives an empty string, which callers take as "not known".
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
  return line;
}

}  // namespace

engine::DeviceDetails ReadDeviceDetails() {
  engine::DeviceDetails d;
  d.model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  // Machines without a product name report system and architecture instead, such as "Linux
  // x86_64".
  if (d.model.empty()) {
    utsname u{};
    if (uname(&u) == 0) d.model = std::string(u.sysname) + " " + u.machine;
  }
  if (engine::kDebugBuild) {
    // Zero-filled and passed one byte short, so the name stays terminated even if it is cut off.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) d.name = host;
    d.identifier = FirstLine("/etc/machine-id");
  }
  return d;
}

void InstallUsageStatistics(engine::Engine& engine, const std::string& dataDir) {
  engine::UsageStatistics::Options options;
  options.path = (std::filesystem::path(dataDir) / kStatisticsFileName).string();
  options.device = ReadDeviceDetails();
  options.clock = &engine.clock();
  engine.Set(std::make_shared<engine::UsageStatistics>(std::move(options)));
}

}  // namespace Framework
