// The tomb played from the dungeon hub by the binary: a script opens the hub, the tomb's card and
// the challenge of the last floor the player's level opens, the scripted player fights its rooms,
// walks on, picks up and claims. The run covers rooms 30101 to 30103 and ends once with 30103's
// row, the claim pays that row once and the floor records it; the same seed gives the same run,
// and a second run in the same process leaves what lives where the first left it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryRun.h"

namespace {

namespace fs = std::filesystem;

// The rooms' kinds, as their rows list them (enemies, then a boss where a room has one).
const std::map<int, std::set<int>> kRoomKinds = {
    {30101, {70101, 70102, 80001}},
    {30102, {70101, 70102, 80001}},
    {30103, {70201, 70202, 80001}},
};

constexpr const char* kOneRun =
    "wait 2\n"
    "press MainBottomView m_toggleList[3]\n"
    "wait 1\n"
    "press JiangHuItem#3 m_clickBtn\n"
    "wait 1\n"
    "press TowerView#1 m_tiaoZhanBtn\n";

class TombHubRun : public apptest::BinaryRun {
 protected:
  TombHubRun() : BinaryRun("tomb-hub-run") {}
  int Run(const std::string& data, const std::string& args, std::string* output = nullptr) {
    return RunOn(data, args, output);
  }
  // A player past the tomb's unlock: level 30 with its unit, the main line past chapter 3, the
  // tutorial done.
  void PastTheUnlocks(const std::string& data) { BinaryRun::PastTheUnlocks(data, 30); }
  std::string Dump(const std::string& data) {
    std::string dump;
    EXPECT_EQ(Run(data, "--dump-save", &dump), 0);
    return dump;
  }
  static size_t Index(const std::vector<Seen>& events, const std::string& name, size_t from = 0) {
    for (size_t i = from; i < events.size(); ++i)
      if (events[i].event == name) return i;
    return events.size();
  }
  static size_t Count(const std::vector<Seen>& events, const std::string& name) {
    size_t n = 0;
    for (const auto& e : events) n += e.event == name;
    return n;
  }
};

TEST_F(TombHubRun, TheTombFromTheHubRunsToThePickedFloorAndPaysItOnce) {
  PastTheUnlocks("data");
  fs::copy(dir / "data", dir / "again", fs::copy_options::recursive);
  const std::string before = Dump("data");
  ASSERT_EQ(Field(before, "canUseTimeGuMu"), 2);

  const std::string script = Write("tomb.txt", kOneRun);
  const std::string args = "--headless --now 2026-03-01T10:00:05 --seed 11 --autoplay --seconds 90 --script " + script;
  std::string out;
  ASSERT_EQ(Run("data", args + " --trace " + (dir / "trace.jsonl").string(), &out), 0) << out;
  const auto events = Events(dir / "trace.jsonl");

  // One start of the tomb's first room, normal mode, and one load: the rooms after it are the
  // same map's, so nothing restarts the run's clock.
  ASSERT_EQ(Count(events, "OnStartGame"), 1u);
  const Seen& start = events[Index(events, "OnStartGame")];
  EXPECT_EQ(start.payload["LevelId"], 30101);
  EXPECT_EQ(start.payload["Mode"], 0);
  EXPECT_EQ(Count(events, "OnGameLoadComplete"), 1u);
  EXPECT_LT(Index(events, "OnGameStart"), Index(events, "OnEnemyBatchUpdate")) << "no batch before the fight starts";

  // Per room its two batches, and the kills of its own kinds.
  std::vector<std::pair<int, int>> batches;
  std::map<int, std::set<int>> killed;
  int room = 30100, kills = 0;
  for (const auto& e : events) {
    if (e.event == "OnEnemyBatchUpdate") {
      batches.push_back({e.payload.value("CurrentBatchValue", 0), e.payload.value("TotalBatchCount", 0)});
      if (batches.back().first == 1) ++room;
    }
    if (e.event == "OnEnemyDead") {
      killed[room].insert(e.payload.value("Id", 0));
      ++kills;
    }
  }
  EXPECT_EQ(batches, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {1, 2}, {2, 2}, {1, 2}, {2, 2}}));
  EXPECT_EQ(killed, kRoomKinds);
  EXPECT_EQ(kills, 15) << "five a room";
  // The rooms entered, in order, as the run logs them.
  std::vector<std::string> entered;
  std::istringstream log(out);
  for (std::string line; std::getline(log, line);)
    if (const size_t at = line.find("进入第"); at != std::string::npos) entered.push_back(line.substr(at));
  EXPECT_EQ(entered, (std::vector<std::string>{"进入第30101关", "进入第30102关", "进入第30103关"}));

  // Exactly one end, with the picked floor's row, after the last room's kills; its result claimed.
  ASSERT_EQ(Count(events, "OnLeadSection"), 1u);
  const size_t end = Index(events, "OnLeadSection");
  EXPECT_EQ(events[end].payload.value("towerId", 0), 30103);
  size_t lastKill = 0;
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i].event == "OnEnemyDead") lastKill = i;
  EXPECT_LT(lastKill, end);
  const size_t exit = Index(events, "OnExitGame", end);
  EXPECT_LT(exit, events.size()) << "the result was claimed and the battle left";
  EXPECT_EQ(Count(events, "OnExitGame"), 1u);
  std::vector<size_t> results;
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i].event == "Lobby_ShowGo" && events[i].payload.value("UIName", "") == "GameOverView") results.push_back(i);
  ASSERT_EQ(results.size(), 1u) << "one victory screen";
  EXPECT_GT(results[0], end);
  EXPECT_LT(results[0], exit) << "claimed from its screen";

  const std::string after = Dump("data");
  EXPECT_EQ(Field(after, "canUseTimeGuMu"), 1);
  EXPECT_EQ(Field(after, "gumuNum"), Field(before, "gumuNum") + 1);
  EXPECT_EQ(Field(after, "maxAllKillNum"), Field(before, "maxAllKillNum") + kills);
  EXPECT_EQ(Field(after, "coinPower"), Field(before, "coinPower")) << "dungeon starts cost no stamina";
  // The floor records the award it paid, and the claim credited it once: the rewards of 30103
  // (240 jade, 3000 cultivation) and the goods picked up on the way.
  std::smatch floor;
  ASSERT_TRUE(std::regex_search(after, floor,
                                std::regex("\"towerId\":30103,\"awardMagic\":([0-9]+),\"awardJade\":([0-9]+),\"isPort\":(true|false)")))
      << after;
  EXPECT_EQ(floor[3], "true");
  const long awardMagic = std::stol(floor[1]), awardJade = std::stol(floor[2]);
  EXPECT_GE(awardMagic, 3000);
  EXPECT_GE(awardJade, 240);
  EXPECT_EQ(Field(after, "coinMagic") - Field(before, "coinMagic"), awardMagic);
  EXPECT_EQ(Field(after, "coinJade") - Field(before, "coinJade"), awardJade);
  for (int other : {30101, 30102}) {
    SCOPED_TRACE(other);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(after, m, std::regex("\"towerId\":" + std::to_string(other) + ",[^}]*\"isPort\":(true|false)")));
    EXPECT_EQ(m[1], "false") << "only the picked floor is recorded";
  }

  // The same save and seed: the same run.
  ASSERT_EQ(Run("again", args + " --trace " + (dir / "again.jsonl").string(), &out), 0) << out;
  EXPECT_EQ(Read(dir / "trace.jsonl"), Read(dir / "again.jsonl"));
}

// Two tomb runs in one process: each ends once, and the second leaves what lives where the first
// left it.
TEST_F(TombHubRun, ASecondTombRunLeavesTheCensusWhereTheFirstDid) {
  PastTheUnlocks("data");
  const std::string script = Write("twice.txt", std::string(kOneRun) +
                                                    "wait 60\n"
                                                    "press TowerView#1 m_tiaoZhanBtn\n");
  const std::string trace = (dir / "twice.jsonl").string();
  std::string out;
  ASSERT_EQ(Run("data", "--headless --now 2026-03-01T10:00:05 --seed 11 --autoplay --seconds 130 --trace " + trace +
                            " --script " + script,
                &out),
            0)
      << out;
  std::vector<nlohmann::json> census;
  const auto events = Events(trace, &census);
  ASSERT_EQ(Count(events, "OnStartGame"), 2u);
  std::vector<int> ends;
  for (const auto& e : events)
    if (e.event == "OnLeadSection") ends.push_back(e.payload.value("towerId", 0));
  EXPECT_EQ(ends, (std::vector<int>{30103, 30103}));
  EXPECT_EQ(Count(events, "OnExitGame"), 2u);
  // Before each start and after each exit.
  ASSERT_EQ(census.size(), 4u);
  for (const char* part : {"objects", "components", "listeners", "tweens", "routines"}) {
    SCOPED_TRACE(part);
    EXPECT_EQ(census[3][part], census[1][part]) << "after the second run as after the first";
    EXPECT_EQ(census[2][part], census[1][part]) << "before the second run as after the first";
  }
  EXPECT_EQ(Field(Dump("data"), "canUseTimeGuMu"), 0);
}

}  // namespace
