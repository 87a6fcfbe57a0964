// The battle launcher with the lead and enemy managers as they stand (they complete at once and
// hold no enemies): the event order of a level, refused and ignored starts, pause, resume, revive
// and exit leaving a clean state, and the rules that chain the levels of a group.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/Install.h"
#include "actors/Manager/GameAppLauncher.h"
#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Install.h"
#include "battle/Manager/GameSceneManager.h"
#include "framework/Common/ListenerOwner.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/Install.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "tests/kit/AssetWorld.h"

namespace {

using Framework::Manager::EventBase;
using Game::Scripts::Define::EnterGameMode;
using Game::Scripts::Game::EventArgs::JuQingTalkTypeDialogEnterEventArgs;
using Game::Scripts::Game::EventArgs::StartGameEventArgs;
using Game::Scripts::Game::EventArgs::TowerRowEventArgs;
using Game::Scripts::Game::Manager::GameAppLauncher;
using Game::Scripts::Game::Manager::GameLevelDataManager;
using Game::Scripts::Game::Manager::GameSceneManager;
namespace Events = Framework::Events;

// Group 9: 901 (opening story) -> 902 (last, leads to 911). 920 guard, 930 and 940 tower levels,
// 930 with a closing story; 950 a group of one level with a closing story; 960 trial, 970 tomb;
// 980 and 990 of types no kind has. 2001 a goods item.
const char* kLevels = R"({
  "storyList":[],"dropList":[],"levelList":[],"coefList":[],"questList":[],"wizardList":[],
  "itemList":[{"itemId": 2001, "itemType": 8, "modelName": "drop_jade"}],
  "skillList":[],"equipupList":[],"tiaoxiList":[],"buffList":[],
  "towerList":[
    {"towerId": 901, "towerName": 1, "towerType": 1, "nextTower": 902, "groupTower": 9, "section": 1, "startStory": 1},
    {"towerId": 902, "towerName": 1, "towerType": 1, "towerLv": 911, "groupTower": 9, "section": 1},
    {"towerId": 911, "towerName": 1, "towerType": 1, "nextTower": 912, "groupTower": 10, "section": 1},
    {"towerId": 920, "towerName": 1, "towerType": 2, "groupTower": 20, "section": 1},
    {"towerId": 930, "towerName": 1, "towerType": 4, "groupTower": 30, "section": 1, "endStory": 7},
    {"towerId": 940, "towerName": 1, "towerType": 4, "groupTower": 40, "section": 1},
    {"towerId": 950, "towerName": 1, "towerType": 1, "towerLv": 911, "groupTower": 50, "section": 1, "endStory": 7},
    {"towerId": 960, "towerName": 1, "towerType": 3, "groupTower": 60, "section": 1},
    {"towerId": 970, "towerName": 1, "towerType": 5, "groupTower": 70, "section": 1},
    {"towerId": 980, "towerName": 1, "towerType": 7, "groupTower": 80, "section": 1},
    {"towerId": 990, "towerName": 1, "towerType": 0, "towerLv": 911, "groupTower": 90, "section": 1}
  ]
})";

class LauncherTest : public fwtest::AssetWorldTest {
 protected:
  LauncherTest() : AssetWorldTest(&InstallAll) {}
  static void InstallAll(engine::Engine& e) {
    e.Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    Framework::InstallFramework(e);
    Framework::DataSource::InstallData(e);
    Game::Scripts::Game::Manager::InstallBattle(e);
    Game::Scripts::Game::InstallActors(e);
  }
  void SetUp() override {
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kLevels));
    launcher = GameAppLauncher::Instance();
    ASSERT_NE(launcher, nullptr);
    launcher->Init();
    Bus()->SetDeliveryObserver([this](const EventBase& e) { log.push_back(Describe(e)); });
  }

  // "Lobby_ShowGo MainGameView": the view of a view event, the event name alone otherwise.
  static std::string Describe(const EventBase& e) {
    std::string name(e.EventName());
    if (const auto* show = e.EventData.As<Framework::Manager::ShowViewEventArgs>()) return name + " " + show->UIName;
    if (const auto* close = e.EventData.As<Framework::Manager::CloseViewEventArgs>()) return name + " " + close->UIName;
    if (const auto* start = e.EventData.As<StartGameEventArgs>())
      return name + " " + std::to_string(start->LevelId) + "/" + std::to_string(static_cast<int>(start->Mode));
    return name;
  }

  void Start(int level, EnterGameMode mode = EnterGameMode::Normal) {
    Bus()->DispatchEvent(Events::OnStartGame, StartGameEventArgs(mode, level));
  }
  void Frames(int n = 30) { engine->Step(n); }
  // The events without the loading progress, which comes once per asset.
  std::vector<std::string> Flow() const {
    std::vector<std::string> out;
    for (const auto& e : log)
      if (e != "OnGameLoadingProgress") out.push_back(e);
    return out;
  }
  size_t Count(const std::string& e) const { return static_cast<size_t>(std::count(log.begin(), log.end(), e)); }
  static GameLevelDataManager* Levels() { return GameLevelDataManager::Instance(); }
  static const Framework::DataConfig::CsvTower* Row(int id) { return Levels()->GetDataById(id); }

  GameAppLauncher* launcher = nullptr;
  std::vector<std::string> log;
};

TEST_F(LauncherTest, ALevelWithAnOpeningStoryRunsItsEventsInOrderUpToItsClear) {
  Start(901);
  Frames();
  EXPECT_TRUE(launcher->IsEnterGame());
  EXPECT_TRUE(launcher->Gaming);  // already while the story shows
  EXPECT_FALSE(launcher->IsFightStarted());
  EXPECT_GT(Count("OnGameLoadingProgress"), 0u);
  const std::vector<std::string> loaded = {"OnStartGame 901/0",        "Lobby_ShowGo MainGameView", "Lobby_ShowGo LoadDialog",
                                           "OnGameAssetLoadComplete",  "Lobby_CloseDialog LoadDialog",
                                           "OnGameLoadComplete",       "OnGameStoryDialogEnter"};
  EXPECT_EQ(Flow(), loaded);

  // The story ends: the fight starts; with no enemies the level counts as cleared a frame later.
  log.clear();
  Bus()->DispatchEvent(Events::JuQing_TalkType, JuQingTalkTypeDialogEnterEventArgs(true));
  Frames();
  EXPECT_TRUE(launcher->IsFightStarted());
  const std::vector<std::string> fought = {"JuQing_TalkType", "OnGameStart", "Lobby_ShowGo MoveJoyView",
                                           "OnEnemyDeadComplete", "OnEnemyDeadCountChanged",
                                           "OnPickupJackRewardComplete"};
  EXPECT_EQ(Flow(), fought);
  EXPECT_TRUE(GameSceneManager::Instance()->ClearSignalled());
}

TEST_F(LauncherTest, ChainingFollowsTheRowAndTheEntryMode) {
  struct Case {
    const char* name;
    int level;
    EnterGameMode mode;
    std::vector<std::string> after;  // events after the level is cleared or its portal entered
    int progress;                    // the player's current level afterwards (0: unchanged)
  };
  const Case cases[] = {
      {"portal, normal", 901, EnterGameMode::Normal,
       {"OnPickupJackRewardComplete", "OnChangedGameLevelValue", "Lobby_CloseDialog MoveJoyView",
        "Lobby_CloseDialog MainGameView", "Lobby_CloseDialog EctypeGameView", "OnStartGame 902/0"},
       902},
      {"portal, skip", 901, EnterGameMode::Skip,
       {"OnPickupJackRewardComplete", "OnChangedGameLevelValue", "Lobby_CloseDialog MoveJoyView",
        "Lobby_CloseDialog MainGameView", "Lobby_CloseDialog EctypeGameView", "OnStartGame 902/1"},
       0},
      {"group's last, normal", 902, EnterGameMode::Normal, {"OnPickupJackRewardComplete", "OnLeadSection"}, 911},
      {"group's last, skip", 902, EnterGameMode::Skip, {"OnPickupJackRewardComplete", "OnLeadSection"}, 0},
      {"tower", 940, EnterGameMode::Normal, {"OnPickupJackRewardComplete", "OnLeadSection"}, 0},
      {"guard: its own clear, no section from the launcher", 920, EnterGameMode::Normal, {"OnGuardSuccess"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    log.clear();
    SetUp();
    const int before = Levels()->GetCurrentLevelValue();
    Start(c.level, c.mode);
    Frames();
    if (Row(c.level)->startStory > 0) Bus()->DispatchEvent(Events::JuQing_TalkType, JuQingTalkTypeDialogEnterEventArgs(true));
    Frames();
    ASSERT_TRUE(launcher->IsFightStarted());
    if (Row(c.level)->nextTower > 0) Bus()->DispatchEvent(Events::OnChangedGameLevelValue, TowerRowEventArgs(Row(c.level)));
    Frames(1);
    // What followed the clear (the portal's report, or the clear itself).
    std::vector<std::string> flow = Flow();
    auto from = std::find(flow.begin(), flow.end(), "OnEnemyDeadComplete");
    ASSERT_NE(from, flow.end());
    std::vector<std::string> got;
    for (auto it = from + 1; it != flow.end() && got.size() < c.after.size(); ++it)
      if (*it != "OnEnemyDeadCountChanged") got.push_back(*it);  // the empty level's count, not the flow
    EXPECT_EQ(got, c.after);
    EXPECT_EQ(Levels()->GetCurrentLevelValue(), c.progress ? c.progress : before);
    if (Row(c.level)->towerType == 1 && c.after.back() == "OnLeadSection") {
      EXPECT_FALSE(launcher->Gaming);  // the end of a group pauses
    }
  }
}

// Every kind of level, each without enemies: the screen it is fought under, whether the fight
// releases enemies (and so finds the level empty and clear), and how it ends.
TEST_F(LauncherTest, EachKindOfLevelIsShownFoughtAndEndedByItsKind) {
  struct Case {
    const char* name;
    int level;
    const char* screen;
    std::vector<std::string> end;  // the level's end, after the fight has started
    int progress;                  // the player's current level afterwards (0: unchanged)
  };
  const std::vector<std::string> cleared = {"OnEnemyDeadComplete", "OnPickupJackRewardComplete", "OnLeadSection"};
  const Case cases[] = {
      {"main line, the group's last", 902, "MainGameView", cleared, 911},
      {"guard", 920, "EctypeGameView", {"OnEnemyDeadComplete", "OnGuardSuccess"}, 0},
      {"trial", 960, "EctypeGameView", cleared, 0},
      {"tower", 940, "EctypeGameView", cleared, 0},
      {"tomb: its areas release their enemies, not the fight", 970, "EctypeGameView", {}, 0},
      {"a type no kind has", 980, "EctypeGameView", cleared, 0},
      // Once it had no end at all: neither a portal nor a group's end.
      {"type 0, ending as a level of its own", 990, "EctypeGameView", cleared, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    log.clear();
    SetUp();
    const int before = Levels()->GetCurrentLevelValue();
    Start(c.level);
    Frames();
    ASSERT_TRUE(launcher->IsFightStarted());
    EXPECT_EQ(Count(std::string("Lobby_ShowGo ") + c.screen), 1u);
    std::vector<std::string> flow = Flow();
    auto from = std::find(flow.begin(), flow.end(), "Lobby_ShowGo MoveJoyView");
    ASSERT_NE(from, flow.end());
    std::vector<std::string> got;
    for (auto it = from + 1; it != flow.end(); ++it)
      if (*it != "OnEnemyDeadCountChanged") got.push_back(*it);  // the empty level's count, not the flow
    EXPECT_EQ(got, c.end);
    EXPECT_EQ(Levels()->GetCurrentLevelValue(), c.progress ? c.progress : before);
  }
}

// A guard level ends by its own clear ("OnGuardSuccess") or its closing story, never by a resume
// or a revive: those once ended it as won while its enemies still stood.
TEST_F(LauncherTest, AGuardLevelIsNotWonByAResumeOrARevive) {
  Framework::Common::ListenerOwner owner;
  // The guard's clear is held back: one goods is still on the ground.
  Bus()->AddListener(Events::OnGameStart, &owner, "goods", [this](const Game::Scripts::Game::EventArgs::GameStartEventArgs&) {
    Bus()->DispatchEvent(Events::OnGameItemDrop, Game::Scripts::Game::EventArgs::GameItemGoodsDropEventArgs(2001, 1));
  });
  Start(920);
  Frames();
  ASSERT_TRUE(launcher->IsFightStarted());
  for (auto resumed : {Events::OnResumeGame.Name(), Events::OnLeadRebirth.Name()}) {
    SCOPED_TRACE(std::string(resumed));
    Bus()->DispatchEvent(Events::OnPauseGame);
    Frames(1);
    Bus()->DispatchEvent(resumed);
    Frames();
    EXPECT_TRUE(launcher->Gaming);
    EXPECT_EQ(Count("OnLeadSection"), 0u);
    EXPECT_EQ(Count("OnGuardSuccess"), 0u);
  }
  // The last goods up: the guard's own clear, still without a section from the launcher.
  Bus()->DispatchEvent(Events::OnPickupEnemyJackReward, Game::Scripts::Game::EventArgs::PickupJackRewardEventArgs(2001));
  Frames();
  EXPECT_EQ(Count("OnGuardSuccess"), 1u);
  Bus()->DispatchEvent(Events::OnPauseGame);
  Bus()->DispatchEvent(Events::OnResumeGame);
  Frames();
  EXPECT_EQ(Count("OnLeadSection"), 0u);
}

TEST_F(LauncherTest, ATowerLevelEndsThroughItsClosingStory) {
  Start(930);
  Frames();
  Frames();
  ASSERT_TRUE(launcher->IsFightStarted());
  // The clear waits for the closing story; its end reports the section.
  EXPECT_EQ(Count("OnLeadSection"), 0u);
  EXPECT_EQ(Count("OnGameStoryDialogEnter"), 1u);
  Bus()->DispatchEvent(Events::JuQing_TalkType, JuQingTalkTypeDialogEnterEventArgs(false));
  Frames(1);
  EXPECT_EQ(Count("OnLeadSection"), 1u);
}

TEST_F(LauncherTest, StartsDuringALoadOrABattleAndBadRequestsAreRefused) {
  // Two requests in one frame: the second is ignored.
  Start(911);
  Start(920);
  Frames();
  EXPECT_EQ(Count("Lobby_ShowGo MainGameView"), 1u);
  EXPECT_EQ(Count("Lobby_ShowGo EctypeGameView"), 0u);
  EXPECT_EQ(Levels()->GetCurrentUseData(), Row(911));
  // A level in place refuses another, so no second map and lead stack on it.
  log.clear();
  Start(920);
  Frames();
  EXPECT_EQ(Count("Lobby_ShowGo EctypeGameView"), 0u);
  EXPECT_EQ(Levels()->GetCurrentUseData(), Row(911));
  // A second "OnGameStart" for the same level does nothing.
  Frames();
  ASSERT_TRUE(launcher->IsFightStarted());
  log.clear();
  Bus()->DispatchEvent(Events::OnGameStart, Game::Scripts::Game::EventArgs::GameStartEventArgs());
  Frames();
  EXPECT_EQ(Count("Lobby_ShowGo MoveJoyView"), 0u);
  // After exit a level id without a row, and a request without a payload, leave it idle; the
  // request without a payload is refused with an error.
  Bus()->DispatchEvent(Events::OnExitGame);
  Start(4242);
  engine::LogCapture refused;
  Bus()->DispatchEvent(std::string_view("OnStartGame"));
  Frames();
  EXPECT_TRUE(refused.ContainsError("event \"OnStartGame\" carries"));
  EXPECT_FALSE(launcher->IsLoading());
  EXPECT_FALSE(launcher->IsEnterGame());
  EXPECT_EQ(Count("Main_ShowTopAndBottom"), 1u);
  // ... and the next request starts cleanly.
  Start(920);
  Frames();
  EXPECT_TRUE(launcher->IsEnterGame());
}

TEST_F(LauncherTest, PauseResumeReviveAndExitLeaveACleanStateForTheNextBattle) {
  Start(911);
  Frames();
  ASSERT_TRUE(launcher->Gaming);
  Bus()->DispatchEvent(Events::OnPauseGame);
  Frames(1);
  EXPECT_FALSE(launcher->Gaming);
  Bus()->DispatchEvent(Events::OnResumeGame);
  Frames(1);
  EXPECT_TRUE(launcher->Gaming);
  Bus()->DispatchEvent(Events::OnPauseGame);
  Bus()->DispatchEvent(Events::OnLeadRebirth);
  Frames(1);
  EXPECT_TRUE(launcher->Gaming);
  // Exit while paused.
  Bus()->DispatchEvent(Events::OnPauseGame);
  Bus()->DispatchEvent(Events::OnExitGame);
  Frames(1);
  EXPECT_FALSE(launcher->Gaming);
  EXPECT_FALSE(launcher->IsEnterGame());
  EXPECT_FALSE(GameSceneManager::Instance()->IsListening());
  // Resume and revive outside a battle start nothing.
  Bus()->DispatchEvent(Events::OnResumeGame);
  Bus()->DispatchEvent(Events::OnLeadRebirth);
  Frames(1);
  EXPECT_FALSE(launcher->Gaming);
  // An exit during a load drops it: its completion builds nothing.
  Start(901);
  Bus()->DispatchEvent(Events::OnExitGame);
  Frames();
  EXPECT_FALSE(launcher->IsEnterGame());
  EXPECT_EQ(Count("OnGameStoryDialogEnter"), 0u);
  // The next battle runs as the first did.
  log.clear();
  Start(901);
  Frames();
  EXPECT_TRUE(launcher->IsEnterGame());
  EXPECT_EQ(Count("OnGameStoryDialogEnter"), 1u);
}

// The closing story and the last goods can come in either order; the level's end (and so its
// result list) waits for both, comes once, and never behind a pause: it waits for the resume.
TEST_F(LauncherTest, TheEndWaitsForBothTheLastPickupAndTheClosingStory) {
  struct Case {
    const char* name;
    int level;
    bool storyFirst;
    bool pausedMeanwhile;  // the second half comes during a pause
  };
  const Case cases[] = {
      {"tower, story first", 930, true, false},
      {"tower, goods first", 930, false, false},
      {"group's last, story first", 950, true, false},
      {"group's last, goods first", 950, false, false},
      {"tower, story ends during a pause", 930, false, true},
      {"group's last, goods land during a pause", 950, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    log.clear();
    SetUp();
    // One goods is still out when the (empty) level is cleared.
    Framework::Common::ListenerOwner owner;
    Bus()->AddListener(Events::OnGameStart, &owner, "goods", [this](const Game::Scripts::Game::EventArgs::GameStartEventArgs&) {
      Bus()->DispatchEvent(Events::OnGameItemDrop, Game::Scripts::Game::EventArgs::GameItemGoodsDropEventArgs(2001, 1));
    });
    Start(c.level);
    Frames();
    ASSERT_TRUE(launcher->IsFightStarted());
    ASSERT_EQ(Count("OnGameStoryDialogEnter"), 1u);
    ASSERT_EQ(Count("OnPickupJackRewardComplete"), 0u);
    const std::function<void()> storyEnds = [&] { Bus()->DispatchEvent(Events::JuQing_TalkType, JuQingTalkTypeDialogEnterEventArgs(false)); };
    const std::function<void()> goodsLand = [&] {
      Bus()->DispatchEvent(Events::OnPickupEnemyJackReward, Game::Scripts::Game::EventArgs::PickupJackRewardEventArgs(2001));
    };
    (c.storyFirst ? storyEnds : goodsLand)();
    Frames();
    EXPECT_EQ(Count("OnLeadSection"), 0u) << "ended before the other half came";
    EXPECT_EQ(Count("OnPickupJackRewardComplete"), c.storyFirst ? 0u : 1u);
    if (c.pausedMeanwhile) Bus()->DispatchEvent(Events::OnPauseGame);
    (c.storyFirst ? goodsLand : storyEnds)();
    Frames();
    EXPECT_EQ(Count("OnPickupJackRewardComplete"), 1u);
    if (c.pausedMeanwhile) {
      EXPECT_EQ(Count("OnLeadSection"), 0u) << "ended behind the pause";
      Bus()->DispatchEvent(Events::OnResumeGame);
      Frames();
    }
    EXPECT_EQ(Count("OnLeadSection"), 1u);
    storyEnds();  // a second end of the dialogue ends nothing more
    Frames();
    EXPECT_EQ(Count("OnLeadSection"), 1u);
    if (c.level == 950) {
      EXPECT_FALSE(launcher->Gaming);
      EXPECT_EQ(Levels()->GetCurrentLevelValue(), 911);
    }
  }
}

}  // namespace
