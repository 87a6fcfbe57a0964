// The battle screen and the joystick on the 720x1280 portrait screen: every text of the screen is
// readable, fits its box and runs over no other; and in a real window (a display is needed; CI
// runs under xvfb-run) the read-outs, the combo, the skills and a dragged joystick are drawn where
// they belong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ScreenWorld.h"
#include "tests/kit/LayoutBoxes.h"
#include "tests/kit/Screenshot.h"

namespace {

using namespace layoutkit;

using engine::GameObject;
using screentest::UIRootLayer;
namespace Events = Framework::Events;





class BattleScreenOnPortrait : public screentest::ScreenWorldTest {
 protected:
  // The screen mid-battle: a level loaded with kills, a combo running, a skill cooling down.
  void MidBattle() {
    Levels()->SetCurrentLevelValue(20101);  // past the first groups: the pause button shows
    ASSERT_NE(OpenScreen(), nullptr);
    ASSERT_NE(OpenJoystick(), nullptr);
    Bus()->DispatchEvent(Events::OnGameLoadComplete);
    engine->Step(1);
    Send(Events::OnEnemyDeadCountChanged, 12);
    Send(Events::OnContinuousHurtChanged, 128);
    Lead().OnCdUpdater(7.2f, 8.0f, *Lead().listWizardSkill[3]);
    Seconds(0.3);  // the count's punch has settled
  }
};

TEST_F(BattleScreenOnPortrait, EveryTextIsReadableOnTheScreenAndRunsOverNoOther) {
  MidBattle();
  GameObject* root = View<screentest::MainGameView>("MainGameView")->gameObject();
  engine->Frame();  // laid out
  const Box screen = BoxOf(root->parent());
  std::vector<engine::Text*> texts;
  CollectTexts(root, texts);
  ASSERT_GE(texts.size(), 7u) << "pause, both read-outs with their titles, the combo and a cooldown";
  for (size_t i = 0; i < texts.size(); ++i) {
    const engine::Text* t = texts[i];
    SCOPED_TRACE(t->gameObject()->name() + " \"" + t->text() + "\"");
    EXPECT_GE(t->fontSize(), 22) << "readable on a phone held upright";
    EXPECT_LE(t->preferredWidth(), BoxOf(t->gameObject()).x1 - BoxOf(t->gameObject()).x0 + 0.5f) << "fits its width";
    EXPECT_TRUE(TextBox(t).Inside(screen));
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(TextBox(t).Overlaps(TextBox(texts[j]))) << "runs over " << texts[j]->gameObject()->name();
  }
  // The skills sit clear of the read-outs and of each other.
  auto* view = View<screentest::MainGameView>("MainGameView");
  for (size_t i = 0; i < view->skillIconList.size(); ++i) {
    const Box b = BoxOf(view->skillIconList[i]->gameObject());
    EXPECT_TRUE(b.Inside(screen));
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(b.Overlaps(BoxOf(view->skillIconList[j]->gameObject())));
    EXPECT_FALSE(b.Overlaps(BoxOf(view->m_lianZhan->gameObject())));
  }
}

class BattleScreenInAWindow : public BattleScreenOnPortrait {
 protected:
  void SetUp() override {
    if (!engine::platform::HasDisplay()) GTEST_SKIP() << "no display";
    engine::SdlBackendOptions o;
    o.width = 720;
    o.height = 1280;
    backend = engine::platform::CreateWindowBackend(*engine, o);
    ASSERT_NE(backend, nullptr) << "the window did not open";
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

TEST_F(BattleScreenInAWindow, MidBattleTheReadOutsComboSkillsAndTheDraggedJoystickShow) {
  MidBattle();
  // A finger down in the lower left, dragged up and right: the pad shows around the press.
  input().PushPointerDown(200, 300);
  engine->Step(1);
  input().PushPointerMove(300, 400);
  engine->Step(1);
  testkit::Screenshot png = Render("battle_screen");
  ASSERT_EQ(png.w, 720);
  ASSERT_EQ(png.h, 1280);
  const engine::Color empty = png.ColorAt({360, 700});  // the battlefield shows through the middle
  auto differs = [&](engine::Vector2 p) { return testkit::Difference(png.ColorAt(p), empty) > 0.05f; };
  EXPECT_TRUE(differs({200 - 100, 300})) << "the pad is drawn around the press";
  EXPECT_FALSE(differs({200 - 180, 300})) << "and not beyond its rim";
  EXPECT_TRUE(differs({200 + 49, 300 + 49})) << "the knob is drawn towards the drag";
  EXPECT_TRUE(differs({360 - 140, 1280 - 62})) << "the level plate at the top";
  EXPECT_GT(png.Count(395, 1280 - 90, 475, 1280 - 34, engine::Color(1, 1, 1, 1), 60), 20) << "its figures";
  EXPECT_GT(png.Count(480, 1280 - 320, 720, 1280 - 180, engine::Color(1.0f, 0.82f, 0.29f, 1), 40), 40)
      << "the combo count in gold on the right";
  EXPECT_GT(png.Count(720 - 360, 0, 720, 330, engine::Color(0.78f, 0.66f, 0.38f, 1), 30), 500)
      << "the skill icons in the bottom-right corner";
  EXPECT_TRUE(differs({70, 1280 - 62})) << "the pause button in the top-left corner";
}

}  // namespace
