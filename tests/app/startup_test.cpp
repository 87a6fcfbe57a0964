// Headless start-up from the shipped start scene: configuration, atlases, the lobby bars, and the
// ways start-up must still end (or stop clearly) when its assets are broken.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/kit/AssetWorld.h"
#include "app/Launch/Startup.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "app/Launch/Launcher.h"
#include "app/Launch/UIRoot.h"
#include "app/Manager/ClientGlobalManager.h"
#include "tests/data/ProbeStore.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Views/LoadingView.h"
#include "lobby/Views/MainTopView.h"
#include "framework/Views/SystemTipsView.h"

using namespace Framework::Manager;

namespace {

struct Delivered {
  int64_t frame;
  std::string name;
  std::string payload;
};

class StartupTest : public fwtest::AssetWorldTest {
 protected:
  StartupTest() : AssetWorldTest(&Framework::InstallGame) {
    CopyShipped("scenes/Start.prefab");
    CopyShipped("main/ui/LoadDialog.prefab");
    CopyShipped("main/ui/MainTopView.prefab");
    CopyShipped("main/ui/MainBottomView.prefab");
    WritePng("AtlasIcon/Item.png", 64, 32);
    Write("AtlasIcon/Item.atlas",
          R"({"texture": "Item.png", "sprites": [{"name": "item_1001", "x": 0, "y": 0, "w": 32, "h": 32},
                                                  {"name": "item_1002", "x": 32, "y": 0, "w": 32, "h": 32}]})");
    WritePng("AtlasIcon/Skill.png", 16, 16);
  }

  // Loads the start scene and runs frames until the lobby start-up event or the limit.
  void Run(int maxFrames = 240) {
    Bus()->SetDeliveryObserver([this](const EventBase& e) {
      events.push_back({engine->time().frameCount, std::string(e.EventName()), e.PayloadJson()});
    });
    ASSERT_TRUE(Framework::LoadStartScene());
    for (int i = 0; i < maxFrames && !Delivers("Loading_CSVComplete"); ++i) engine->Frame();
    engine->Step(5);  // the bars' templates arrive
  }
  bool Delivers(const std::string& name) const {
    for (const auto& e : events)
      if (e.name == name) return true;
    return false;
  }
  std::optional<Delivered> Find(const std::string& name) const {
    for (const auto& e : events)
      if (e.name == name) return e;
    return std::nullopt;
  }
  std::vector<std::string> DrainOf(int64_t frame) const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.frame == frame) out.push_back(e.name + " " + e.payload);
    return out;
  }
  void ExpectLobby() {
    auto* views = UIManager::Instance();
    ASSERT_NE(views->mainTopView(), nullptr);
    ASSERT_NE(views->mMainBottomView(), nullptr);
    EXPECT_TRUE(views->mainTopView()->IsShow());
    EXPECT_TRUE(views->mMainBottomView()->IsShow());
    ASSERT_NE(views->Find("LoadDialog"), nullptr);
    ASSERT_NE(views->Find("LoadDialog")->UI.get(), nullptr);
    EXPECT_EQ(views->Find("LoadDialog")->UI->transform()->localScale().x, 0.0f) << "the loading view is closed";
  }
  // A new world on the same asset folder (one per table case), with no deliveries seen yet.
  void FreshWorld() {
    AssetWorldTest::FreshWorld();
    events.clear();
  }
  std::vector<Delivered> events;
};

TEST_F(StartupTest, ReachesTheLobbyAndClosesLoadingInTheDrainOfTheLastAtlas) {
  Write("Csv/csv.json", fwtest::kSmallConfig);
  Write("assets/config/atlasicon.json", R"(["Item", "Skill"])");
  Run();
  ASSERT_TRUE(Delivers("Loading_CSVComplete"));
  EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->IsInit());
  const int64_t last = Find("Loading_CSVComplete")->frame;
  EXPECT_EQ(DrainOf(last),
            (std::vector<std::string>{
                R"(OnGameLoadingProgress {"LoadedCount":1,"TotalCount":2})",
                R"(OnGameLoadingProgress {"LoadedCount":2,"TotalCount":2})",
                R"(Lobby_CloseDialog {"IsDispose":false,"Layer":4,"UIName":"LoadDialog"})",
                R"(Lobby_ShowGo {"Layer":3,"UIName":"MainTopView","ParentUIName":"","ModuleName":"main"})",
                R"(Lobby_ShowGo {"Layer":3,"UIName":"MainBottomView","ParentUIName":"","ModuleName":"main"})",
                "OnGameAssetLoadComplete {}",
                "Loading_CSVComplete null",
                // A new player (tutorial counter 0): the opening comic, then the tutorial overlay.
                R"(Lobby_ShowGo {"Layer":4,"UIName":"PianTouView","ParentUIName":"","ModuleName":"main"})",
                R"(Lobby_ShowGo {"Layer":4,"UIName":"ShouShiTipView","ParentUIName":"","ModuleName":"main"})",
            }));
  EXPECT_EQ(Find("OnGameLoadingProgress")->payload, R"({"LoadedCount":0,"TotalCount":2})");
  EXPECT_LT(Find("OnGameLoadingProgress")->frame, last);
  EXPECT_EQ(Find("Loading_CSVProgress")->payload, "0");
  ExpectLobby();
  auto* icons = IconSourceManager::Instance();
  EXPECT_NE(icons->GetIconSprite("item_1002"), nullptr);
  EXPECT_NE(icons->GetIconSprite("Skill"), nullptr);
  auto* bar = engine->scene().FindFirst<LoadingView>(true)->loadAnimate.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

// Whatever the atlas list holds, start-up reaches the lobby; what could not be loaded is logged.
// A new player's whole start, to the lobby and its start-up settlement, commits once: the
// fourteen entities in one transaction, and nothing else was paid that would need storing.
TEST_F(StartupTest, ANewPlayersStartIsOneTransaction) {
  auto prefs = std::make_shared<pdtest::ProbeStore>();
  engine->Set<engine::PreferenceStore>(prefs);
  Write("Csv/csv.json", fwtest::kSmallConfig);
  Write("assets/config/atlasicon.json", R"(["Item"])");
  Run();
  ASSERT_TRUE(Delivers("Loading_CSVComplete"));
  ASSERT_TRUE(Framework::Manager::ClientGlobalManager::Instance()->IsTimerArmed());
  EXPECT_EQ(prefs->commits, 1);
  EXPECT_EQ(prefs->writes, 14);
}

TEST_F(StartupTest, BrokenAtlasListsStillEndInTheLobby) {
  struct Case {
    const char* name;
    std::optional<std::string> list;
    int total;
    const char* logged;  // a fragment of the error, or nothing
  } cases[] = {
      {"missing atlas", R"(["Item", "Gone"])", 2, "AtlasIcon/Gone"},
      {"empty list", "[]", 0, nullptr},
      {"no list", std::nullopt, 0, "assets/config/atlasicon is missing"},
      {"not an array", R"({"Item": 1})", 0, "not a JSON array"},
      {"not JSON", "[\"Item\",", 0, "not a JSON array"},
      {"named twice", R"(["Item", "Item"])", 2, "AtlasIcon/Item twice"},
      {"not a name", R"(["Item", 7])", 2, "entry 1 is not an atlas name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    std::filesystem::remove(root / "config/atlasicon.json");
    Write("Csv/csv.json", fwtest::kSmallConfig);
    if (c.list) Write("assets/config/atlasicon.json", *c.list);

    engine::LogCapture capture;
    Run();
    ASSERT_TRUE(Delivers("Loading_CSVComplete"));
    auto* launcher = engine->scene().FindFirst<Launcher>();
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->atlasIconTotalCount, c.total);
    EXPECT_EQ(launcher->atlasIconLoadedCount, c.total);
    if (c.logged) {
      EXPECT_TRUE(capture.ContainsError(c.logged));
    }
    ExpectLobby();
  }
}

TEST_F(StartupTest, AMissingOrBrokenConfigurationStopsWithTheReasonOnTheLoadingView) {
  struct Case {
    const char* name;
    std::optional<std::string> config;
    const char* shown;
  } cases[] = {
      {"missing", std::nullopt, "配置文件缺失，无法进入游戏"},
      {"not JSON", "{\"itemList\": [", "配置文件损坏，无法进入游戏"},
      {"wrong shape", R"({"itemList": 5})", "配置文件损坏，无法进入游戏"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    std::filesystem::remove(root / "Csv/csv.json");
    if (c.config) Write("Csv/csv.json", *c.config);
    Write("assets/config/atlasicon.json", R"(["Item"])");

    engine::LogCapture capture;
    Run(120);
    EXPECT_FALSE(Delivers("Loading_CSVComplete"));
    EXPECT_FALSE(Delivers("OnGameLoadingProgress")) << "the game does not go on with empty tables";
    EXPECT_TRUE(capture.ContainsError("Csv/csv"));
    ASSERT_TRUE(Find("Loading_CSVError"));
    EXPECT_FALSE(Framework::DataConfig::DataManager::Instance()->IsInit());
    auto* view = engine->scene().FindFirst<LoadingView>(true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->loadLabel->text(), c.shown);
    EXPECT_EQ(view->transform()->localScale().x, 1.0f) << "the loading view stays up with the reason";
  }
}

TEST_F(StartupTest, TheStartSceneHasTheLauncherAndTheViewRootWithItsLayers) {
  Write("Csv/csv.json", fwtest::kSmallConfig);
  ASSERT_TRUE(Framework::LoadStartScene());
  EXPECT_NE(engine->scene().FindPath("Start/Launcher")->GetComponent<Launcher>(), nullptr);
  UIRoot* root = UIRoot::Instance();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject(), engine->scene().FindPath("Start/UIRoot"));
  for (auto* container : {root->UIViewport.get(), root->Game.get(), root->HUD.get(), root->Root.get(), root->Load.get()})
    ASSERT_NE(container, nullptr);
  ASSERT_NE(root->GameRT, nullptr);
  ASSERT_NE(root->HUDRT, nullptr);
  ASSERT_NE(root->UICamera.get(), nullptr);
  ASSERT_NE(root->sysTipsText.get(), nullptr);
  EXPECT_FALSE(root->sysTipsText->activeSelf());
  EXPECT_NE(root->gameObject()->Find("UIScrollView/UIPlayer"), nullptr);
  EXPECT_EQ(engine->time().targetFrameRate, 60);
}

TEST_F(StartupTest, FloatingTipsOfTheSameTextDoNotStackAndShowAgainOnceGone) {
  Write("Csv/csv.json", fwtest::kSmallConfig);
  ASSERT_TRUE(Framework::LoadStartScene());
  engine->Frame();
  UIRoot* root = UIRoot::Instance();
  auto tips = [&] {
    size_t n = 0;
    for (size_t i = 0; i < root->Load->childCount(); ++i)
      if (root->Load->GetChild(i)->GetComponent<SystemTipsView>()) ++n;
    return n;
  };
  TipsManager::ShowSystemTips("灵玉不足");
  TipsManager::ShowSystemTips("灵玉不足");
  engine->Frame();
  EXPECT_EQ(tips(), 1u);
  EXPECT_EQ(root->sMoveStr, "灵玉不足");
  auto* view = root->Load->GetChild(root->Load->childCount() - 1)->GetComponent<SystemTipsView>();
  EXPECT_EQ(view->textTips->text(), "灵玉不足");
  EXPECT_EQ(root->sysTextDty.size(), 1u);
  engine->Step(60 * 3);  // rise 1 s, wait 1 s, fold 0.3 s
  EXPECT_EQ(tips(), 0u);
  EXPECT_TRUE(root->sMoveStr.empty());
  EXPECT_TRUE(root->sysTextDty.empty());
  TipsManager::ShowSystemTips("灵玉不足");
  engine->Frame();
  EXPECT_EQ(tips(), 1u);
}

TEST_F(StartupTest, FocusChangesAreAnnouncedOnTheBus) {
  Write("Csv/csv.json", fwtest::kSmallConfig);
  Bus()->SetDeliveryObserver([this](const EventBase& e) { events.push_back({0, std::string(e.EventName()), e.PayloadJson()}); });
  ASSERT_TRUE(Framework::LoadStartScene());
  engine::LogCapture capture;
  engine::Log::SetVerbose(true);
  engine->SendFocus(false);
  engine->SendFocus(true);
  engine->Frame();
  engine::Log::SetVerbose(false);
  EXPECT_TRUE(Delivers("OnApplicationBackground"));
  EXPECT_TRUE(Delivers("OnApplicationFront"));
  EXPECT_TRUE(capture.Contains("游戏前后台切换到=>后台"));
  EXPECT_TRUE(capture.Contains("游戏前后台切换到=>前台"));
}

}  // namespace

namespace {

// The tutorial is over once the first personal goal lies past 408: neither tutorial view opens.
TEST_F(StartupTest, APersonalGoalPast408EndsTheTutorialBeforeTheViewsAreChosen) {
  struct Case {
    int firstGoal;
    bool tutorialViews;
  } cases[] = {{409, false}, {408, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstGoal);
    FreshWorld();
    std::shared_ptr<engine::PreferenceStore> prefs = engine::OpenMemoryPreferences();
    prefs->SetString("MainQuest", R"({"myTargetList":[{"questId":)" + std::to_string(c.firstGoal) + "}]}");
    engine->Set<engine::PreferenceStore>(prefs);
    Write("Csv/csv.json", fwtest::kSmallConfig);
    Write("assets/config/atlasicon.json", R"(["Item"])");
    Run();
    ASSERT_TRUE(Delivers("Loading_CSVComplete"));
    auto requested = [&](const char* view) {
      for (const auto& e : events)
        if (e.name == "Lobby_ShowGo" && e.payload.find(std::string("\"") + view + "\"") != std::string::npos) return true;
      return false;
    };
    EXPECT_EQ(requested("PianTouView"), c.tutorialViews);
    EXPECT_EQ(requested("ShouShiTipView"), c.tutorialViews);
  }
}

}  // namespace

namespace {

// The lobby start-up opens the features whose rules the saved progress meets.
TEST_F(StartupTest, TheLobbyStartUpOpensTheFeaturesTheProgressHasReached) {
  struct Case {
    int level;
    bool open;
  } cases[] = {{7, true}, {4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    FreshWorld();
    std::shared_ptr<engine::PreferenceStore> prefs = engine::OpenMemoryPreferences();
    prefs->SetString("PlayerMain", R"({"lvPlayer":)" + std::to_string(c.level) + "}");
    engine->Set<engine::PreferenceStore>(prefs);
    std::string config = fwtest::kSmallConfig;
    config.replace(config.find(R"("coefList":[])"), 13, R"("coefList":[{"coefId":"Function_Role","param2":5}])");
    Write("Csv/csv.json", config);
    Write("assets/config/atlasicon.json", R"(["Item"])");
    Run();
    ASSERT_TRUE(Delivers("Loading_CSVComplete"));
    auto* unlocks = Framework::DataSource::LobbyDS::Instance()->functionOpenEntity();
    ASSERT_NE(unlocks, nullptr);
    EXPECT_EQ(unlocks->Function_Role, c.open);
  }
}

}  // namespace

namespace {

// Each library adds its own steps and says where they stand; together they run in one order.
TEST_F(StartupTest, TheLobbyStartUpStepsOfEveryLibraryKeepTheirOrder) {
  std::string error;
  const std::vector<std::string> order =
      Framework::Common::StartupSequence::Of(*engine).Order(Framework::Common::StartupStage::LobbyStart, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(order, (std::vector<std::string>{
                       "battle launcher", "tutorial finished by goals", "opening comic", "tutorial overlay",
                       "unclaimed chest roll", "offline settlement and idle timer", "feature unlocks", "combat-power baseline",
                       "battle statistics", "big-skill record", "player id into the statistics snapshots",
                       "damaged save data told", "usage statistics", "player snapshot in 5 s"}));
}

}  // namespace
