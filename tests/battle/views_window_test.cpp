// The battle's views on the 720x1280 portrait screen: every image lies on the screen and every text
// fits its box there at a readable size and overlaps no other; and in a real window (a display is needed; CI runs under
// xvfb-run) the dialogue and the vignette are drawn where they belong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/Events.h"
#include "battle/Views/HealthWarningView.h"
#include "battle/Views/StoryDialogView.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Text.h"
#include "framework/Manager/IconSourceManager.h"
#include "tests/kit/Screenshot.h"
#include "tests/kit/LayoutBoxes.h"
#include "ViewsWorld.h"

namespace {

using namespace layoutkit;

using engine::GameObject;
using viewstest::UIRootLayer;





class ViewsOnPortrait : public viewstest::ViewsWorldTest {
 protected:
  GameObject* Root(const char* view) {
    const auto* m = Framework::Manager::UIManager::Instance()->Find(view);
    return m ? m->UI.get() : nullptr;
  }
  void ExpectLegible(const char* view) {
    SCOPED_TRACE(view);
    GameObject* root = Root(view);
    ASSERT_NE(root, nullptr);
    engine->Frame();  // laid out
    const Box screen = BoxOf(root->parent());
    std::vector<engine::Text*> texts;
    std::vector<engine::Image*> images;
    Collect(root, texts, images);
    for (const engine::Image* i : images)
      EXPECT_TRUE(BoxOf(i->gameObject()).Inside(screen)) << i->gameObject()->name() << " lies on the screen";
    ASSERT_FALSE(texts.empty());
    for (size_t i = 0; i < texts.size(); ++i) {
      const engine::Text* t = texts[i];
      SCOPED_TRACE(t->gameObject()->name() + " \"" + t->text() + "\"");
      EXPECT_GE(t->fontSize(), 22) << "readable on a phone held upright";
      const Box own = BoxOf(t->gameObject());
      if (t->wrap)
        EXPECT_LE(t->preferredHeight(), own.y1 - own.y0 + 0.5f) << "its lines fit its height";
      else
        EXPECT_LE(t->preferredWidth(), own.x1 - own.x0 + 0.5f) << "it fits its width";
      EXPECT_TRUE(TextBox(t).Inside(screen)) << "on the screen";
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(TextBox(t).Overlaps(TextBox(texts[j]))) << "runs over " << texts[j]->gameObject()->name();
    }
  }
  void Portraits() {
    auto* icons = Framework::Manager::IconSourceManager::Instance();
    for (const char* atlas : {"icon_npc", "icon_head", "ui_battle"}) {
      CopyShipped(std::string("AtlasIcon/") + atlas + ".atlas");
      CopyShipped(std::string("AtlasIcon/") + atlas + ".png");
      EXPECT_GT(icons->AddIconSprite(atlas, store->Load(std::string("AtlasIcon/") + atlas)), 0) << atlas;
    }
  }
};

TEST_F(ViewsOnPortrait, EveryBattleViewLiesOnTheScreenWithReadableTextsThatOverlapNoOther) {
  // The longest line of the stories, with its speaker's name; then the player's side.
  coordinator.groupId = 9;
  Show(UIRootLayer::Load, "StoryDialogView", "game");
  Seconds(2.0);
  ExpectLegible("StoryDialogView");
  View<Game::Scripts::Game::UIViews::StoryDialog::StoryDialogView>("StoryDialogView")->EntTalk();
  coordinator.groupId = 7;
  Show(UIRootLayer::Load, "StoryDialogView", "game");
  View<Game::Scripts::Game::UIViews::StoryDialog::StoryDialogView>("StoryDialogView")->UpdateTalk();
  Seconds(1.0);
  ExpectLegible("StoryDialogView");

  Show(UIRootLayer::Game, "BossPlayEffect", "game");
  ExpectLegible("BossPlayEffect");
  coordinator.addPower = 123456;
  Show(UIRootLayer::Game, "AddPowerEffect", "main");
  Seconds(0.65);
  ExpectLegible("AddPowerEffect");
  Show(UIRootLayer::Load, "LoadDialog", "main");
  Bus()->DispatchEvent(Framework::Events::OnGameLoadingProgress,
                       std::make_shared<Game::Scripts::Game::EventArgs::GameAssetLoadingProgressEventArgs>(120, 120));
  engine->Step(1);
  ExpectLegible("LoadDialog");
}

class ViewsInAWindow : public ViewsOnPortrait {
 protected:
  void SetUp() override {
    if (!engine::platform::HasDisplay()) GTEST_SKIP() << "no display";
    engine::SdlBackendOptions o;
    o.width = 720;
    o.height = 1280;
    backend = engine::platform::CreateWindowBackend(*engine, o);
    ASSERT_NE(backend, nullptr) << "the window did not open";
    Portraits();
  }
  void TearDown() override { backend.reset(); }
  testkit::Screenshot Render(const char* name) {
    auto& ui = engine::UiSystem::Install(*engine);
    ui.Prepare();
    const std::string path = testkit::TempPng(name);
    EXPECT_TRUE(backend->Draw(ui.drawList(), path));
    testkit::Screenshot png;
    EXPECT_TRUE(png.Load(path)) << path;
    if (!std::getenv("KEEP_RENDERS")) std::remove(path.c_str());
    return png;
  }
  std::unique_ptr<engine::RenderBackend> backend;
};

// The speaker's portrait and the dialogue panel at the bottom of the screen, the typed line in
// light text on the panel; above them the battle shows through.
TEST_F(ViewsInAWindow, TheDialogueSitsAtTheBottomWithItsSpeakerAndLine) {
  coordinator.groupId = 7;
  Show(UIRootLayer::Load, "StoryDialogView", "game");
  Seconds(1.0);
  testkit::Screenshot png = Render("story_dialogue");
  ASSERT_EQ(png.w, 720);
  ASSERT_EQ(png.h, 1280);
  // The panel's colour over what lies below it, along the bottom and nowhere above 360.
  const engine::Color panel = png.ColorAt({360, 40});
  EXPECT_GT(testkit::Difference(panel, png.ColorAt({360, 1000})), 0.05f) << "the panel stands out";
  EXPECT_GT(png.Count(0, 30, 720, 350, panel, 3), 720 * 320 * 3 / 4) << "the panel along the bottom";
  EXPECT_EQ(png.Count(0, 360, 720, 1280, panel, 3), 0) << "nothing of it higher up";
  // The skip button in the top right corner.
  EXPECT_GT(testkit::Difference(png.ColorAt({630, 1180}), png.ColorAt({360, 1000})), 0.1f);
  // The line: light pixels inside the panel's text area.
  EXPECT_GT(png.Count(30, 100, 690, 300, engine::Color(1, 1, 1, 1), 60), 200);
  // The speaker's portrait stands at the right over the panel's top edge, the player's side is empty.
  auto portrait = png.Rgb(590, 420);
  EXPECT_NE(portrait, png.Rgb(130, 420));
}

// At very low life the vignette is red at the screen's edges and clear in its middle.
TEST_F(ViewsInAWindow, TheVignetteReddensTheEdgesAndLeavesTheMiddleClear) {
  Show(UIRootLayer::Game, "HealthWarning", "game");
  auto* view = View<Game::Scripts::Game::UIViews::HealthWarning::HealthWarningView>("HealthWarning");
  ASSERT_NE(view, nullptr);
  Bus()->DispatchEvent(Framework::Events::OnLeadHpWarning,
                       std::make_shared<Game::Scripts::Game::EventArgs::HpWarningEventArgs>(1, 100));
  engine->Step(1);
  view->bg->SetColor(engine::Color(1, 1, 1, 1));  // the pulse at its brightest
  testkit::Screenshot png = Render("vignette");
  auto edge = png.Rgb(4, 640);
  auto middle = png.Rgb(360, 640);
  EXPECT_GT(edge[0], 150);
  EXPECT_LT(edge[1], 60);
  EXPECT_LT(middle[0], 40) << "the middle shows what lies below";
}

}  // namespace
