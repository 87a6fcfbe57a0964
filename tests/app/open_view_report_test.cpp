// The open-view report of pause and quit: every active view below the view root, in hierarchy
// order, as "<name>:<scale>," after the player id, the first text taking pieces while it is
// shorter than 230 characters and the second the rest; a quit after the player data has gone
// reports nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Launch/Startup.h"
#include "app/Launch/UIRoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/services/UsageStatistics.h"
#include "data/DataSource/LobbyDS.h"
#include "framework/Manager/GameStatisticsManager.h"
#include "framework/Views/BaseView.h"
#include "tests/kit/AssetWorld.h"

namespace {

class OpenViewReportTest : public fwtest::AssetWorldTest {
 protected:
  OpenViewReportTest() : AssetWorldTest(&Framework::InstallGame) {
    auto* go = engine::GameObject::Create("UIRoot", nullptr, false);  // no first frame: nothing loads
    for (const char* name : {"UIViewport", "Game", "HUD", "Root", "Load"}) engine::GameObject::Create(name, go, true);
    root = go->AddComponent<UIRoot>();
  }
  // A view under a layer container, open (scale 1) or hidden by the view manager (scale 0).
  engine::GameObject* AddView(const std::string& layer, const std::string& name, bool open = true) {
    auto* go = engine::GameObject::Create(name, root->gameObject()->Find(layer), true);
    go->AddComponent<BaseView>();
    if (!open) go->transform()->SetLocalScale(engine::Vector3(0.0f));
    return go;
  }
  UIRoot* root = nullptr;
};

TEST_F(OpenViewReportTest, ListsActiveViewsInHierarchyOrderWithTheirScale) {
  AddView("UIViewport", "Main_WarView(Clone)");
  AddView("Root", "MainGameView(Clone)");
  AddView("Load", "GongXiHuodeView(Clone)", false);
  AddView("Load", "Gone")->SetActive(false);
  AddView("Load", "LoadDialog");
  const auto [first, second] = root->BuildOpenViewReport("p1");
  EXPECT_EQ(first, "p1Main_War:1,MainGame:1,GongXiHuode:0,LoadDialog:1,");
  EXPECT_EQ(second, "p1");
}

// The first text takes a piece while it is shorter than 230 characters, so it ends on the piece
// that takes it to 230 or beyond; every later piece goes to the second text.
TEST_F(OpenViewReportTest, PiecesPastTheFirstTextsLimitGoToTheSecond) {
  // "p" + 23 pieces of "PanelNN:1," (10 characters) = 231 characters.
  for (int i = 0; i < 26; ++i) AddView("Load", "Panel" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  const auto [first, second] = root->BuildOpenViewReport("p");
  EXPECT_EQ(first.size(), 231u);
  EXPECT_EQ(first.substr(first.size() - 10), "Panel22:1,");
  EXPECT_EQ(second, "pPanel23:1,Panel24:1,Panel25:1,");
}

TEST_F(OpenViewReportTest, AQuitAfterThePlayerDataHasGoneReportsNothing) {
  Framework::Manager::GameStatisticsManager::Instance()->Init("key", "test");
  AddView("Load", "LoadDialog");
  ASSERT_EQ(Framework::DataSource::LobbyDS::Existing(), nullptr);
  const size_t before = engine->GetOrAdd<engine::UsageStatistics>().lines().size();
  ASSERT_GT(before, 0u);  // the start itself is written
  root->ReportOnQuit();
  EXPECT_EQ(engine->GetOrAdd<engine::UsageStatistics>().lines().size(), before);
}

// A quit while loading (before the player data was created) is no fault; one after the player
// data was destroyed is.
TEST_F(OpenViewReportTest, OnlyAQuitAfterThePlayerDataWasDestroyedIsAnError) {
  {
    engine::LogCapture log;
    root->ReportOnQuit();
    EXPECT_FALSE(log.Contains("LobbyDS已经删除"));
  }
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  ASSERT_NE(ds, nullptr);
  engine::DestroyImmediate(ds->gameObject());
  ASSERT_EQ(Framework::DataSource::LobbyDS::Existing(), nullptr);
  engine::LogCapture log;
  root->ReportOnQuit();
  EXPECT_TRUE(log.ContainsError("LobbyDS已经删除"));
}

}  // namespace
