// A whole headless run's usage statistics: a local file in the data folder, started after the
// player's data, one valid JSON line per call, and snapshot labels that are JSON themselves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Launch/UsageStatisticsSetup.h"
#include "engine/core/UsageStatistics.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

int RunGame(const std::string& args) {
  const std::string cmd = std::string(GAME_BINARY) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StatisticsRun, AHeadlessRunWritesItsEventsAsJsonLines) {
  const fs::path dir = fs::temp_directory_path() / ("game_stats_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ASSERT_EQ(RunGame("--headless --frames 600 --now 2026-03-01T10:00:00 --data-dir " + dir.string()), 0);

  std::ifstream in(dir / Framework::kStatisticsFileName);
  ASSERT_TRUE(in) << "no statistics file";
  std::vector<json> lines;
  for (std::string l; std::getline(in, l);) {
    ASSERT_TRUE(json::accept(l)) << l;
    lines.push_back(json::parse(l));
  }
  ASSERT_GE(lines.size(), 2u);
  ASSERT_TRUE(lines[0].contains("start")) << "nothing before the start";
  const json& device = lines[0]["start"]["device"];
  EXPECT_FALSE(device.value("model", "").empty());
  EXPECT_EQ(device.contains("identifier"), engine::kDebugBuild);
  EXPECT_EQ(device.contains("name"), engine::kDebugBuild);
  ASSERT_TRUE(lines[1].contains("user"));
  const std::string player = lines[1]["user"];

  std::vector<std::string> ids;
  for (const auto& l : lines) {
    if (!l.contains("event")) continue;
    ids.push_back(l["event"]);
    const std::string label = l["label"];
    if (ids.back().rfind("PlacementPlayerEntity_", 0) == 0 || ids.back().rfind("PlacementUMInfoEntity_", 0) == 0) {
      ASSERT_TRUE(json::accept(label)) << label;
      EXPECT_EQ(json::parse(label)["PlayerID"], player);
    }
  }
  // The snapshot 5 s after start-up, then at quit both snapshots and the open-view report.
  const std::vector<std::string> expected = {
      "PlacementPlayerEntity_0", "PlacementPlayerEntity_1", "PlacementPlayerEntity_2",
      "PlacementPlayerEntity_0", "PlacementPlayerEntity_1", "PlacementPlayerEntity_2",
      "PlacementUMInfoEntity_0", "PlacementUMInfoEntity_1", "PlacementLastUIEntity_0", "PlacementLastUIEntity_1"};
  EXPECT_EQ(ids, expected);
  fs::remove_all(dir);
}

}  // namespace
