// A whole headless run's usage statistics: a local file in the data folder, started after the
// player's data, one valid JSON line per call, and snapshot labels that are JSON themselves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Launch/UsageStatisticsSetup.h"
#include "engine/services/UsageStatistics.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

int RunGame(const std::string& args) {
  const std::string cmd = std::string(GAME_BINARY) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The statistics file of a data folder, a line each; fails the test on a line that is not JSON.
void ReadStatistics(const fs::path& dir, std::vector<json>& lines) {
  std::ifstream in(dir / Framework::kStatisticsFileName);
  ASSERT_TRUE(in) << "no statistics file";
  for (std::string l; std::getline(in, l);) {
    ASSERT_TRUE(json::accept(l)) << l;
    lines.push_back(json::parse(l));
  }
}

TEST(StatisticsRun, AHeadlessRunWritesItsEventsAsJsonLines) {
  const fs::path dir = fs::temp_directory_path() / ("game_stats_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ASSERT_EQ(RunGame("--headless --frames 600 --now 2026-03-01T10:00:00 --data-dir " + dir.string()), 0);

  std::vector<json> lines;
  ASSERT_NO_FATAL_FAILURE(ReadStatistics(dir, lines));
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

// The file is the machine's record over many runs: a later run, here one that plays a level,
// appends its own start after the earlier lines and leaves them whole, and every line carries the
// run's own clock.
TEST(StatisticsRun, ALaterRunAppendsItsLinesAfterTheEarlierOnes) {
  const fs::path dir = fs::temp_directory_path() / ("game_stats_later_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const struct {
    const char* args;
    const char* stamp;  // the run's --now as the lines write it
  } runs[] = {{"--headless --frames 300 --now 2026-03-01T10:00:00", "2026-03-01 10:00:00"},
              {"--headless --battle 10111 --seconds 60 --seed 7 --now 2026-03-02T08:00:00", "2026-03-02 08:00:00"}};
  std::vector<std::vector<json>> byRun;
  size_t seen = 0;
  for (const auto& run : runs) {
    SCOPED_TRACE(run.args);
    ASSERT_EQ(RunGame(std::string(run.args) + " --data-dir " + dir.string()), 0);
    std::vector<json> lines;
    ASSERT_NO_FATAL_FAILURE(ReadStatistics(dir, lines));
    ASSERT_GT(lines.size(), seen) << "the run wrote nothing";
    for (size_t i = 0; i < seen; ++i) EXPECT_EQ(lines[i], byRun.back()[i]) << "an earlier line changed";
    std::vector<json> own(lines.begin() + static_cast<std::ptrdiff_t>(seen), lines.end());
    ASSERT_TRUE(own[0].contains("start")) << own[0];
    EXPECT_EQ(own[0]["time"], run.stamp);
    for (size_t i = 1; i < own.size(); ++i) {
      EXPECT_EQ(own[i].contains("start"), false) << "one start per run";
      EXPECT_GE(own[i]["time"].get<std::string>(), own[i - 1]["time"].get<std::string>()) << own[i];
    }
    EXPECT_GT(std::count_if(own.begin(), own.end(), [](const json& l) { return l.contains("event"); }), 0);
    seen = lines.size();
    byRun.push_back(std::move(lines));
  }
  // Both runs sign in the same player.
  EXPECT_EQ(byRun[0][1]["user"], byRun[1][byRun[0].size() + 1]["user"]);
  fs::remove_all(dir);
}

}  // namespace
