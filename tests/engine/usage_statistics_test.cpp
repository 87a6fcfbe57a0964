// The local usage-statistics service: nothing before it starts, one valid JSON line per call,
// machine-identifying details only when allowed, and a file that only grows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/UsageStatistics.h"
#include "engine/time/WallClock.h"

namespace fs = std::filesystem;
using engine::UsageStatistics;

namespace {

// Drives the statistics service through Start, Event and SignIn and reads back what it recorded as
// text lines, which are then parsed as JSON. Without a path the lines stay in memory and lines()
// returns them; with a path they go to the file and lines() stays empty. Start has to come first,
// because a call made before it adds to dropped() and leaves no line. The options also carry a
// pointer to a clock, which a test replaces by a simulated one when it compares times.
UsageStatistics::Options Device(bool identify) {
  UsageStatistics::Options o;
  o.device = {"Xiaomi 13", "desk-7", "5f1c0ffee"};
  o.identifyDevice = identify;
  return o;
}

// An invalid line fails the test but is skipped, since parse would throw on it. The result can be
// shorter than the input, so callers check its size before they index it.
std::vector<nlohmann::json> Parsed(const std::vector<std::string>& lines) {
  std::vector<nlohmann::json> out;
  for (const auto& l : lines) {
    EXPECT_TRUE(nlohmann::json::accept(l)) << l;
    if (nlohmann::json::accept(l)) out.push_back(nlohmann::json::parse(l));
  }
  return out;
}

TEST(UsageStatisticsTest, NothingIsWrittenBeforeTheStart) {
  UsageStatistics stats(Device(true));
  stats.Event("early", "x");
  stats.SignIn("p1");
  EXPECT_TRUE(stats.lines().empty());
  EXPECT_EQ(stats.dropped(), 2);
  // The two early calls are not kept for later: the single line after this is the start record.
  stats.Start("key", "test");
  EXPECT_TRUE(stats.started());
  ASSERT_EQ(stats.lines().size(), 1u);
}

TEST(UsageStatisticsTest, EachCallIsOneJsonLineWhateverTheLabelHolds) {
  engine::WallClock clock;
  clock.SetSimulatedLocal("2026-03-01T10:00:00");
  auto options = Device(true);
  options.clock = &clock;
  UsageStatistics stats(options);
  stats.Start("secret-key", "test");
  stats.SignIn("p\"1");
  // The texts would break a line or its quoting if written unescaped; the last holds a byte that
  // cannot occur in UTF-8.
  const std::string labels[] = {R"({"PlayerID":"p1","玩家等级":3})", "quote \" back \\ newline \n tab \t", "",
                                "bad utf-8 \xff end"};
  for (const auto& l : labels) stats.Event("OpenSkillUI", l);
  auto lines = Parsed(stats.lines());
  ASSERT_EQ(lines.size(), 2u + std::size(labels));
  EXPECT_EQ(lines[0]["start"]["channel"], "test");
  EXPECT_EQ(stats.lines()[0].find("secret-key"), std::string::npos) << "the key is not written";
  EXPECT_EQ(lines[1]["user"], "p\"1");
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[2 + i]["event"], "OpenSkillUI");
    EXPECT_EQ(lines[2 + i]["label"], labels[i]);
    EXPECT_EQ(lines[2 + i]["time"], "2026-03-01 10:00:00");
  }
}

TEST(UsageStatisticsTest, TheMachineIsIdentifiedOnlyWhenAllowed) {
  for (bool identify : {false, true}) {
    SCOPED_TRACE(identify);
    UsageStatistics stats(Device(identify));
    stats.Start("k", "test");
    const auto start = nlohmann::json::parse(stats.lines().at(0))["start"]["device"];
    const auto described = nlohmann::json::parse(stats.TestDeviceInfo());
    for (const auto& d : {start, described}) {
      EXPECT_EQ(d["model"], "Xiaomi 13");
      EXPECT_EQ(d.contains("name"), identify);
      EXPECT_EQ(d.contains("identifier"), identify);
    }
    if (!identify) {
      // Searching the raw text finds the value under whatever key it might stand.
      EXPECT_EQ(stats.lines()[0].find("5f1c0ffee"), std::string::npos);
      EXPECT_EQ(stats.TestDeviceInfo().find("desk-7"), std::string::npos);
    }
  }
  EXPECT_EQ(UsageStatistics::Options{}.identifyDevice, engine::kDebugBuild);
}

TEST(UsageStatisticsTest, TheFileGrowsAcrossRunsAndAFailureOnlyDropsEvents) {
  const fs::path dir = fs::temp_directory_path() / ("usage_stats_" + std::to_string(::getpid()));
  // The file is appended to, so leftovers in this folder would upset the line count below.
  fs::remove_all(dir);
  const fs::path file = dir / "sub" / "statistics.jsonl";
  for (int run = 0; run < 2; ++run) {
    auto options = Device(false);
    options.path = file.string();
    UsageStatistics stats(options);
    stats.Start("k", "test");
    stats.Event("run", std::to_string(run));
    EXPECT_TRUE(stats.lines().empty()) << "a file service keeps no copy";
  }
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  auto parsed = Parsed(lines);
  // Two runs of Start and Event give four lines, with the events at 1 and 3.
  ASSERT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed[1]["label"], "0");
  EXPECT_EQ(parsed[3]["label"], "1");

  // A folder where the file should be: logged once, nothing thrown.
  fs::create_directories(dir / "blocked.jsonl");
  engine::LogCapture log;
  auto options = Device(false);
  options.path = (dir / "blocked.jsonl").string();
  UsageStatistics stats(options);
  stats.Start("k", "test");
  stats.Event("a", "b");
  EXPECT_TRUE(log.ContainsError("cannot write"));
  fs::remove_all(dir);
}

}  // namespace
