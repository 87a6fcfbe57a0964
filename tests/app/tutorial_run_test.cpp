// The tutorial played by the scripted player through the real input path, in the game binary: a
// new player's opening, the first group's guided battle and the hand-over to the goal card; and a
// player past the tutorial told of the character page after the first group.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "PastTutorial.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

struct Event {
  int64_t frame;
  std::string name;  // view events carry the view's name: "Lobby_ShowGo PianTouView"
  nlohmann::json payload;
};

class TutorialRun : public ::testing::Test {
 protected:
  TutorialRun() : dir(fs::temp_directory_path() / ("tutorial_run_" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~TutorialRun() override { fs::remove_all(dir); }

  int Run(const std::string& args) {
    const std::string cmd = std::string(GAME_BINARY) + " --headless --autoplay --seed 3 --data-dir " + (dir / "data").string() +
                            " --trace " + (dir / "t.jsonl").string() + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<Event> Trace() const {
    std::vector<Event> out;
    std::ifstream in(dir / "t.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (!j.contains("event")) continue;
      std::string name = j["event"].get<std::string>();
      if ((name == "Lobby_ShowGo" || name == "Lobby_CloseDialog") && j["payload"].is_object())
        name += " " + j["payload"].value("UIName", "");
      out.push_back({j["frame"].get<int64_t>(), name, j["payload"]});
    }
    return out;
  }
  std::string Dump() const {
    const std::string out = (dir / "dump.txt").string();
    const std::string cmd = std::string(GAME_BINARY) + " --dump-save --data-dir " + (dir / "data").string() + " >" + out + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return "";
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The first event of this name at or after `from` (and before `to`); -1 when none.
  static int Find(const std::vector<Event>& t, const std::string& name, int from = 0, int to = -1) {
    const int end = to < 0 ? static_cast<int>(t.size()) : to;
    for (int i = std::max(from, 0); i < end; ++i)
      if (t[i].name == name) return i;
    return -1;
  }

  fs::path dir;
};

TEST_F(TutorialRun, ANewPlayerIsLedThroughTheOpeningTheGuidedBattleAndOnToTheGoalCard) {
  ASSERT_EQ(Run("--seconds 100"), 0);
  const auto t = Trace();
  const int opening = Find(t, "Lobby_ShowGo PianTouView");
  ASSERT_GE(opening, 0) << "a new player's first screen is the opening";
  EXPECT_GE(Find(t, "Lobby_ShowGo ShouShiTipView"), 0);
  EXPECT_GT(Find(t, "OnStartGame"), Find(t, "Lobby_CloseDialog PianTouView")) << "nothing starts before the opening ends";

  // The start press, the comic, and the first battle in the frame the opening closes.
  const int closed = Find(t, "Lobby_CloseDialog PianTouView");
  ASSERT_GT(closed, opening);
  const int first = Find(t, "OnStartGame", closed);
  ASSERT_GT(first, 0);
  EXPECT_EQ(t[first].frame, t[closed].frame);
  EXPECT_EQ(t[first].payload, (nlohmann::json{{"Mode", 0}, {"LevelId", 10111}}));

  // 10111: the enemies wait for the lead's first move, and come 1.5 s after it.
  const int load1 = Find(t, "OnGameLoadComplete", first);
  ASSERT_GT(load1, first);
  const int stop = Find(t, "OnIsGenerateEnemy", load1);
  ASSERT_GT(stop, 0);
  EXPECT_EQ(t[stop].frame, t[load1].frame);
  EXPECT_EQ(t[stop].payload["IsGenerator"], false);
  const int moved = Find(t, "OnLeadMoveSuccess", stop);
  ASSERT_GT(moved, stop) << "the scripted player walked while the move tip was up";
  const int go = Find(t, "OnIsGenerateEnemy", moved);
  ASSERT_GT(go, moved);
  EXPECT_EQ(t[go].payload["IsGenerator"], true);
  EXPECT_NEAR(static_cast<double>(t[go].frame - t[moved].frame), 90, 1);

  // 10112: the lead is held 0.5 s after the load, the battle pauses for the rush tip, and the
  // swipe frees the lead and resumes the battle.
  const int second = Find(t, "OnStartGame", go);
  ASSERT_GT(second, go);
  EXPECT_EQ(t[second].payload["LevelId"], 10112);
  const int load2 = Find(t, "OnGameLoadComplete", second);
  ASSERT_GT(load2, second);
  const int held = Find(t, "OnLeadIsCanMoving", load2);
  ASSERT_GT(held, load2);
  EXPECT_EQ(t[held].payload["IsCanMoving"], false);
  EXPECT_NEAR(static_cast<double>(t[held].frame - t[load2].frame), 30, 1);
  const int paused = Find(t, "OnPauseGame", held);
  ASSERT_GT(paused, held);
  const int freed = Find(t, "OnLeadIsCanMoving", paused);
  ASSERT_GT(freed, paused);
  EXPECT_EQ(t[freed].payload["IsCanMoving"], true);
  EXPECT_GT(Find(t, "OnResumeGame", freed), freed);

  // The claim: the second part of the opening, no feature notice, then the goal card's hint.
  const int section = Find(t, "OnLeadSection", freed);
  ASSERT_GT(section, freed);
  const int part2 = Find(t, "Lobby_ShowGo PianTou2View", section);
  ASSERT_GT(part2, section);
  const int part2Closed = Find(t, "Lobby_CloseDialog PianTou2View", part2);
  ASSERT_GT(part2Closed, part2);
  EXPECT_LT(Find(t, "GetNewFuction", section, part2Closed), 0);
  EXPECT_GT(Find(t, "YinDao", part2Closed), part2Closed);

  // The goal card's copy was pressed: the step moved past the card's hint.
  std::smatch step;
  const std::string dump = Dump();
  ASSERT_TRUE(std::regex_search(dump, step, std::regex("\"YinDaoNum\":([0-9]+)"))) << dump;
  EXPECT_GE(std::stoi(step[1]), 9);
}

// Past the goal card: the goal is claimed (its close is hidden at this step), the reward pop-up
// confirmed, the card's second hint starts the second group; after it the third part of the
// opening, the character page's hint with the level-ups it asks for, and the third group. A
// feature notice that comes up under the pointer waits for the pointed step.
TEST_F(TutorialRun, ANewPlayerGoesOnThroughTheGoalClaimTheSecondGroupAndTheLevelUps) {
  ASSERT_EQ(Run("--seconds 160"), 0);
  const auto t = Trace();
  const int part2Closed = Find(t, "Lobby_CloseDialog PianTou2View");
  ASSERT_GE(part2Closed, 0);
  const int goal = Find(t, "Lobby_ShowGo MyTargetView", part2Closed);
  ASSERT_GT(goal, part2Closed);
  const int claimed = Find(t, "Lobby_CloseDialog MyTargetView", goal);
  ASSERT_GT(claimed, goal);
  const int reward = Find(t, "Lobby_ShowGo GongXiHuodeView", claimed);
  ASSERT_GT(reward, claimed);
  const int confirmed = Find(t, "Lobby_CloseDialog GongXiHuodeView", reward);
  ASSERT_GT(confirmed, reward);
  const int group2 = Find(t, "OnStartGame", confirmed);
  ASSERT_GT(group2, confirmed);
  EXPECT_EQ(t[group2].payload["LevelId"], 10121);

  const int part3 = Find(t, "Lobby_ShowGo PianTou3View", group2);
  ASSERT_GT(part3, group2) << "the second group was claimed";
  const int page = Find(t, "Lobby_ShowGo Main_PlayerView", part3);
  ASSERT_GT(page, part3) << "the pointed character tab was pressed";
  const int group3 = Find(t, "OnStartGame", page);
  ASSERT_GT(group3, page);
  EXPECT_EQ(t[group3].payload["LevelId"], 10131);

  const std::string dump = Dump();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(dump, m, std::regex("\"lvPlayer\":([0-9]+)"))) << dump;
  EXPECT_GE(std::stoi(m[1]), 5) << "the level-up page's hint asks for level 5";
  ASSERT_TRUE(std::regex_search(dump, m, std::regex("\"YinDaoNum\":([0-9]+)"))) << dump;
  EXPECT_GE(std::stoi(m[1]), 16);
}

TEST_F(TutorialRun, APlayerPastTheTutorialIsToldOfTheCharacterPageAfterTheFirstGroup) {
  ASSERT_TRUE(apptest::PastTutorial(dir / "data"));
  ASSERT_EQ(Run("--seconds 80"), 0);
  const auto t = Trace();
  EXPECT_LT(Find(t, "Lobby_ShowGo PianTouView"), 0);
  const int section = Find(t, "OnLeadSection");
  ASSERT_GE(section, 0);
  const int notice = Find(t, "Lobby_ShowGo NewFunction", section);
  ASSERT_GT(notice, section);
  // The close press flies the icon to the character tab: the hint on arrival, the close after the shrink.
  const int arrived = Find(t, "YinDao", notice);
  ASSERT_GT(arrived, notice);
  const int closed = Find(t, "Lobby_CloseDialog NewFunction", arrived);
  ASSERT_GT(closed, arrived);
  EXPECT_NEAR(static_cast<double>(t[closed].frame - t[arrived].frame), 24, 1);
  EXPECT_NE(Dump().find("usejs\t3"), std::string::npos);
}

TEST_F(TutorialRun, ARestartFromAnEditedSaveSkipsThePartOfTheOpeningItCannotShow) {
  using Game::Scripts::Game::Manager::GameLevelDataManager;
  struct Case {
    const char* name;
    int stored;      // the saved step
    int level;       // the saved main-line level
    int group;
    const char* firstGoal;  // the saved personal goals, or null for the new player's
    int step;        // the step after the restart
    const char* view;  // the part of the opening never shown
  } cases[] = {
      {"second part in group 2", 7, 10121, 2, nullptr, 8, "Lobby_ShowGo PianTou2View"},
      {"third part in group 3", 11, 10131, 3, nullptr, 12, "Lobby_ShowGo PianTou3View"},
      {"goals past 408", 0, 10111, 1, R"({"myTargetList":[{"questId":409}]})", 100, "Lobby_ShowGo PianTouView"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "data");
    ASSERT_TRUE(apptest::PastTutorial(dir / "data"));
    {
      std::string error;
      auto store = engine::OpenSqlitePreferences((dir / "data" / "prefs.sqlite").string(), error);
      ASSERT_TRUE(store) << error;
      const std::string player = store->GetString("PlayerMain", "");
      ASSERT_TRUE(store->SetString("PlayerMain", std::regex_replace(player, std::regex("\"YinDaoNum\":[0-9]+"),
                                                                    "\"YinDaoNum\":" + std::to_string(c.stored))));
      ASSERT_TRUE(store->SetInt(GameLevelDataManager::kLevelKey, c.level));
      ASSERT_TRUE(store->SetInt(GameLevelDataManager::kLevelGroupKey, c.group));
      if (c.firstGoal) {
        ASSERT_TRUE(store->SetString("MainQuest", c.firstGoal));
      }
    }
    // Without the scripted player: nothing but the restart moves the step.
    const std::string cmd = std::string(GAME_BINARY) + " --headless --frames 300 --data-dir " + (dir / "data").string() +
                            " --trace " + (dir / "t.jsonl").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto t = Trace();
    EXPECT_LT(Find(t, c.view), 0);
    std::smatch step;
    const std::string dump = Dump();
    ASSERT_TRUE(std::regex_search(dump, step, std::regex("\"YinDaoNum\":([0-9]+)"))) << dump;
    EXPECT_EQ(std::stoi(step[1]), c.step);
  }
}

}  // namespace
