// A trial floor played twice from the dungeon hub by the binary: a script opens the hub, the trial's
// card and the challenge, the scripted player fights and claims. The clock ends the floor, the
// claim credits it, the floor records its sweep award, and the second run leaves what lives where
// the first left it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryRun.h"

namespace {

namespace fs = std::filesystem;

class DungeonRun : public apptest::BinaryRun {
 protected:
  DungeonRun() : BinaryRun("dungeon-run") {}
  int Run(const std::string& args, std::string* output = nullptr) { return RunOn("data", args, output); }
  // A player past the unlocks: the main line at chapter 3, level 14 with its unit, the tutorial done.
  void PastTheUnlocks() { BinaryRun::PastTheUnlocks("data", 14); }

  static std::vector<std::string> Payloads(const std::vector<Seen>& events, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.event == name) out.push_back(e.payload.dump());
    return out;
  }
};

TEST_F(DungeonRun, ATrialFromTheHubEndsByItsClockAndIsClaimed) {
  PastTheUnlocks();
  const std::string script = Write("trial.txt",
                                   "wait 2\n"
                                   "press MainBottomView m_toggleList[3]\n"
                                   "wait 1\n"
                                   "press JiangHuItem#1 m_clickBtn\n"
                                   "wait 1\n"
                                   "press TowerView#1 m_tiaoZhanBtn\n"
                                   "wait 75\n"
                                   "press TowerView#1 m_tiaoZhanBtn\n");
  const std::string trace = (dir / "trace.jsonl").string();
  std::string out;
  ASSERT_EQ(Run("--headless --now 2026-03-01T10:00:05 --autoplay --seconds 160 --trace " + trace + " --script " + script, &out),
            0)
      << out;

  struct Seen {
    std::string event;
    long frame;
    nlohmann::json payload;
  };
  std::vector<Seen> events;
  std::vector<std::pair<long, nlohmann::json>> census;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    if (j.contains("census")) census.emplace_back(j["frame"].get<long>(), j["census"]);
    else if (j.contains("event") && j["event"].is_string()) events.push_back({j["event"].get<std::string>(), j["frame"].get<long>(), j["payload"]});
  }
  auto frames = [&](const std::string& name, const std::string& text = "") {
    std::vector<long> out;
    for (const auto& e : events)
      if (e.event == name && (text.empty() || e.payload.dump().find(text) != std::string::npos)) out.push_back(e.frame);
    return out;
  };
  const auto starts = frames("OnStartGame");
  ASSERT_EQ(starts.size(), 2u);
  for (const auto& e : events)
    if (e.event == "OnStartGame") {
      EXPECT_EQ(e.payload["LevelId"], 30001);
      EXPECT_EQ(e.payload["Mode"], 0);
    }
  const auto loaded = frames("OnGameLoadComplete");
  ASSERT_EQ(loaded.size(), 2u);
  const auto tip = frames("Lobby_SystemTips", "5秒后副本结束");
  const auto ends = frames("OnLeadSection");
  const auto exits = frames("OnExitGame");
  ASSERT_EQ(tip.size(), 2u);
  ASSERT_EQ(ends.size(), 2u);
  ASSERT_EQ(exits.size(), 2u);
  for (size_t run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(tip[run] - loaded[run], 54 * 60);
    EXPECT_EQ(ends[run] - loaded[run], 63 * 60);
    long pause = -1;
    for (long f : frames("OnPauseGame"))
      if (f > loaded[run] && pause < 0) pause = f;
    EXPECT_EQ(pause - loaded[run], 60 * 60);
    EXPECT_GT(exits[run], ends[run]);  // the victory claimed
  }
  // What lives before each start and after each exit: the second run leaves it where the first did.
  ASSERT_EQ(census.size(), 4u);
  for (const char* part : {"objects", "components"}) {
    EXPECT_EQ(census[3].second[part], census[1].second[part]) << part;
    EXPECT_EQ(census[2].second[part], census[1].second[part]) << part;
  }

  std::string dump;
  ASSERT_EQ(Run("--dump-save", &dump), 0);
  EXPECT_EQ(Field(dump, "canUseTimeShiLian"), 1);
  EXPECT_EQ(Field(dump, "shilianNum"), 2);
  EXPECT_EQ(Field(dump, "mShiXianDayTime"), 2);
  EXPECT_EQ(Field(dump, "coinPower"), 100);  // dungeon starts cost no stamina
  std::smatch floor;
  ASSERT_TRUE(std::regex_search(dump, floor, std::regex("\"towerId\":30001,\"awardMagic\":([0-9]+),\"awardJade\":[0-9]+,\"isPort\":(true|false)")));
  EXPECT_EQ(floor[2], "true");
  EXPECT_GE(std::stol(floor[1]), 800);  // the floor's 800 and the packs picked up
  EXPECT_GE(Field(dump, "coinMagic"), 1600);
}

// The guard's waves and success, a sweep of the trial floor the run passed, and the tower's first
// floor climbed, each from the hub in one run.
TEST_F(DungeonRun, GuardSweepAndTowerFromTheHub) {
  PastTheUnlocks();
  const std::string script = Write("all.txt",
                                   "wait 2\n"
                                   "press MainBottomView m_toggleList[3]\n"
                                   "wait 1\n"
                                   "press JiangHuItem#2 m_clickBtn\n"
                                   "wait 1\n"
                                   "press TowerView#1 m_tiaoZhanBtn\n"
                                   "wait 30\n"
                                   // back to the hub's cards: another tab, then the hub again
                                   "press MainBottomView m_toggleList[2]\n"
                                   "wait 1\n"
                                   "press MainBottomView m_toggleList[3]\n"
                                   "wait 1\n"
                                   "press JiangHuItem#1 m_clickBtn\n"
                                   "wait 1\n"
                                   "press TowerView#1 m_tiaoZhanBtn\n"
                                   "wait 70\n"
                                   "press TowerView#1 m_saoDangBtn\n"
                                   "wait 1\n"
                                   "press EctypeSaoDangView m_getBtn\n"
                                   "wait 1\n"
                                   "press MainBottomView m_toggleList[2]\n"
                                   "wait 1\n"
                                   "press MainBottomView m_toggleList[3]\n"
                                   "wait 1\n"
                                   "press JiangHuItem#4 m_clickBtn\n"
                                   "wait 1\n"
                                   "press ZhenMoDialogeView#1 m_enterBtn\n");
  const std::string trace = (dir / "trace.jsonl").string();
  std::string out;
  ASSERT_EQ(Run("--headless --now 2026-03-01T10:00:05 --autoplay --seconds 280 --trace " + trace + " --script " + script, &out),
            0)
      << out;
  const auto events = Events(trace);
  std::vector<int> starts;
  for (const auto& e : events)
    if (e.event == "OnStartGame") starts.push_back(e.payload["LevelId"].get<int>());
  EXPECT_EQ(starts, (std::vector<int>{30051, 30001, 40001}));
  // The guard: five waves with their tips, then its success.
  std::vector<std::string> waves, tips;
  for (const auto& e : events) {
    if (e.event == "OnGuardSuccess") break;
    if (e.event == "OnEnemyBatchUpdate")
      waves.push_back(std::to_string(e.payload["CurrentBatchValue"].get<int>()) + "/" +
                      std::to_string(e.payload["TotalBatchCount"].get<int>()));
    if (e.event == "Lobby_SystemTips" && e.payload["tipsValue"].get<std::string>().find("怪物来袭") != std::string::npos)
      tips.push_back(e.payload["tipsValue"].get<std::string>());
  }
  EXPECT_EQ(waves, (std::vector<std::string>{"1/5", "2/5", "3/5", "4/5", "5/5"}));
  EXPECT_EQ(tips, (std::vector<std::string>{"第1波怪物来袭", "第2波怪物来袭", "第3波怪物来袭", "第4波怪物来袭", "最后一波怪物来袭"}));
  EXPECT_EQ(Payloads(events, "OnGuardSuccess").size(), 1u);
  // The sweep result opened and closed once.
  size_t sweeps = 0;
  for (const auto& e : events)
    if (e.event == "Lobby_ShowGo" && e.payload["UIName"] == "EctypeSaoDangView") ++sweeps;
  EXPECT_EQ(sweeps, 1u);

  std::string dump;
  ASSERT_EQ(Run("--dump-save", &dump), 0);
  EXPECT_EQ(Field(dump, "canUseTimeShouWei"), 2);
  EXPECT_EQ(Field(dump, "canUseTimeShiLian"), 1);  // a challenge and a sweep
  EXPECT_EQ(Field(dump, "shilianNum"), 2);
  EXPECT_EQ(Field(dump, "nMaxZhonMoLevel"), 1);
  EXPECT_EQ(Field(dump, "canUseTimeZhenMoTa"), 4);
  EXPECT_EQ(Field(dump, "zhenmotaNum"), 1);
}

}  // namespace
