// The statistics wrapper: the snapshot chunks and reports become events with their ids, in order,
// through the engine's statistics service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/services/UsageStatistics.h"
#include "framework/Manager/GameStatisticsManager.h"
#include "tests/kit/World.h"

using Framework::Manager::GameStatisticsManager;
using Framework::Manager::StatisticsSnapshotSource;

namespace {

class StatisticsWrapperTest : public fwtest::WorldTest {
 protected:
  // The source returns fixed chunks, three for the player and two for the counters, so the number
  // and order of events can be predicted. Shown views are recorded in the fixture.
  StatisticsWrapperTest() {
    auto& source = engine->GetOrAdd<StatisticsSnapshotSource>();
    source.player = [] { return std::vector<std::string>{"p0", "p1", "p2"}; };
    source.counters = [] { return std::vector<std::string>{"c0", "c1"}; };
    source.viewShown = [this](const std::string& name) { shown.push_back(name); };
    stats = GameStatisticsManager::Instance();
    stats->Init("key", "test");
  }
  // (event id, label) of every event line so far.
  std::vector<std::pair<std::string, std::string>> Events() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& l : engine->Get<engine::UsageStatistics>()->lines()) {
      auto j = nlohmann::json::parse(l);
      // Lines without an "event" key are other kinds of record and are passed over, so indexes
      // into the result count events alone.
      if (j.contains("event")) out.emplace_back(j["event"], j["label"]);
    }
    return out;
  }
  GameStatisticsManager* stats = nullptr;
  std::vector<std::string> shown;
};

using Sent = std::vector<std::pair<std::string, std::string>>;

TEST_F(StatisticsWrapperTest, SnapshotsGoOutAsNumberedEvents) {
  stats->UpdateInLineInfo();
  // The number at the end of the id is the chunk's index, counted from 0 within one snapshot.
  EXPECT_EQ(Events(), (Sent{{"PlacementPlayerEntity_0", "p0"}, {"PlacementPlayerEntity_1", "p1"},
                            {"PlacementPlayerEntity_2", "p2"}}));
  EXPECT_EQ(stats->playerDictionary().at("#PlayerEntity"), (std::vector<std::string>{"p0", "p1", "p2"}));

  stats->SaveLeaveGameInfo();
  stats->UpdateUIInfo({"me,Main:1,", "me"});
  stats->SaveOpenUITime("OpenSkillUI", "PlayerID：me 打开次数：1");
  const Sent all = Events();
  // Eleven is 3 from the first snapshot, 5 from the leave report, 2 interface chunks and 1 opening
  // report. The leave report's counter chunks come last in it, at 6 and 7.
  ASSERT_EQ(all.size(), 11u);
  EXPECT_EQ(all[6], (std::pair<std::string, std::string>{"PlacementUMInfoEntity_0", "c0"}));
  EXPECT_EQ(all[7], (std::pair<std::string, std::string>{"PlacementUMInfoEntity_1", "c1"}));
  EXPECT_EQ(all[8], (std::pair<std::string, std::string>{"PlacementLastUIEntity_0", "me,Main:1,"}));
  EXPECT_EQ(all[9], (std::pair<std::string, std::string>{"PlacementLastUIEntity_1", "me"}));
  EXPECT_EQ(all[10].first, "OpenSkillUI");
  // The last send refilled the scratch record with the counter chunks.
  EXPECT_EQ(stats->playerDictionary().count("#PlayerEntity"), 0u);
  // Each counter chunk lies under a key of its own, while the three player chunks shared one list.
  EXPECT_EQ(stats->playerDictionary().at("#InfoEntity"), std::vector<std::string>{"c0"});
  EXPECT_EQ(stats->playerDictionary().at("#LastUIEntity"), std::vector<std::string>{"c1"});

  GameStatisticsManager::OnViewShown("QuestView");
  EXPECT_EQ(shown, std::vector<std::string>{"QuestView"});
}

TEST_F(StatisticsWrapperTest, WithoutTheirSourceSnapshotsAreLoggedAndNothingIsSent) {
  // The manager was initialised while the source was present, so the errors below show that it
  // looks for the source when a snapshot is sent.
  engine->Remove<StatisticsSnapshotSource>();
  engine::LogCapture log;
  stats->UpdateInLineInfo();
  stats->UpdateUMInfo();
  // With no source there is no callback to reach; the call just has to return.
  GameStatisticsManager::OnViewShown("QuestView");
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(log.ContainsError("player snapshot"));
  EXPECT_TRUE(log.ContainsError("counters snapshot"));
}

}  // namespace
