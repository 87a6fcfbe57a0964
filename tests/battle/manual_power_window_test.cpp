// The manual-skill panel and the power-up banner drawn by the window module on the 720x1280
// portrait screen: the panel draws a button for each skill the lead carries and nothing where the
// others would stand; the banner stands opaque behind its number while counting and is gone once
// the view has closed itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/Views/AddPowerEffectView.h"
#include "battle/Views/SkillCountDownIcon.h"
#include "battle/Views/SkillManualPanelView.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/WindowModule.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/Manager/IconSourceManager.h"
#include "tests/kit/Screenshot.h"
#include "ManualWorld.h"
#include "ViewsWorld.h"

namespace {

using Framework::Manager::UIRootLayer;

// A rectangle in whole pixels. The far edges are not part of it, so size() equals the number of
// pixels that Count looks at over the same corners, which the exact comparisons below need.
struct Area {
  int x0, y0, x1, y1;
  int size() const { return (x1 - x0) * (y1 - y0); }
};

// Corners 0 and 2 lie diagonally opposite, which is enough for an upright rectangle. The casts
// drop fractions, so an edge at 10.7 becomes 10.
Area AreaOf(const engine::GameObject* go) {
  engine::Vector3 c[4];
  go->rectTransform()->GetWorldCorners(c);
  return {static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(c[2].x), static_cast<int>(c[2].y)};
}

// Draws offscreen at the portrait size. The result can be null, and the tests then skip instead of
// failing.
std::unique_ptr<engine::RenderBackend> OpenWindow(engine::Engine& engine) {
  engine::SdlBackendOptions o;
  o.width = 720;
  o.height = 1280;
  o.offscreen = true;
  return engine::platform::CreateWindowBackend(engine, o);
}

// Prepares the draw list, draws it to a temporary PNG and reads that back for pixel checks. The
// checks here are EXPECT because ASSERT can't be used in a function that returns a value.
testkit::Screenshot Render(engine::Engine& engine, engine::RenderBackend& backend, const std::string& name) {
  auto& ui = engine::UiSystem::Install(engine);
  ui.Prepare();
  const std::string path = testkit::TempPng(name);
  testkit::Screenshot png;
  EXPECT_TRUE(backend.Draw(ui.drawList(), path));
  EXPECT_TRUE(png.Load(path)) << path;
  // The pixels are already loaded, so the file can go; setting KEEP_RENDERS leaves it on disk for
  // a look.
  if (!std::getenv("KEEP_RENDERS")) std::remove(path.c_str());
  return png;
}

class ManualPanelDrawn : public manualtest::ManualWorldTest {};

TEST_F(ManualPanelDrawn, ButtonsStandOnlyForTheSkillsTheLeadCarries) {
  auto backend = OpenWindow(*engine);
  if (!backend) GTEST_SKIP() << "the window module could not draw";
  AddIcons({"skill_1_0", "skill_1_1", "skill_1_2", "skill_1_3"});
  Open(SkillManualPanelView::Key.name.data(), UIRootLayer::Root);
  auto* panel = View<SkillManualPanelView>(SkillManualPanelView::Key.name.data());
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->skillIconList.size(), 4u);
  // Where each button stands when all four show.
  engine->Frame();
  // Kept as plain numbers while all four buttons are up, so the places of hidden buttons can still
  // be checked after the panel has closed and reopened.
  Area places[4];
  for (int i = 0; i < 4; ++i) places[i] = AreaOf(panel->skillIconList[static_cast<size_t>(i)]->gameObject());

  for (int carried : {1, 4}) {
    SCOPED_TRACE(carried);
    auto rows = Skills()->GetCurrentActiveSkills();
    // Cuts the list to the first skills, so the buttons with an index below carried are the ones
    // expected to show.
    rows.resize(static_cast<size_t>(carried));
    Player()->wizardEntity.UpdateSkillList(rows);
    Bus()->DispatchEvent(Framework::Events::Lobby_CloseDialog,
                         std::make_shared<Framework::Manager::CloseViewEventArgs>(
                             UIRootLayer::Root, SkillManualPanelView::Key.name.data(), false));
    // Lets the close take effect before the panel is opened again with the new skill list.
    engine->Step(1);
    Open(SkillManualPanelView::Key.name.data(), UIRootLayer::Root);
    engine->Frame();
    const testkit::Screenshot png = Render(*engine, *backend, "manual_panel_" + std::to_string(carried));
    ASSERT_EQ(png.w, 720);
    ASSERT_EQ(png.h, 1280);
    // The pixel at the screen's centre stands for the empty background in the counts below.
    const engine::Color background = png.ColorAt({360, 640});
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const Area& a = places[i];
      ASSERT_GE(a.x0, 0);
      ASSERT_LE(a.x1, 720);
      // Counts the pixels within a small colour tolerance of the background. A drawn button may
      // leave less than a tenth of its place so, for example under 1000 of 10000 pixels; a missing
      // one must leave all of them.
      const int plain = png.Count(a.x0, a.y0, a.x1, a.y1, background, 4);
      if (i < carried)
        EXPECT_LT(plain, a.size() / 10) << "the button is drawn over its place";
      else
        EXPECT_EQ(plain, a.size()) << "nothing stands where a skill is missing";
    }
  }
}

class PowerBannerDrawn : public viewstest::ViewsWorldTest {};

TEST_F(PowerBannerDrawn, TheBannerHoldsTheCountAndIsGoneOnceTheViewCloses) {
  auto backend = OpenWindow(*engine);
  if (!backend) GTEST_SKIP() << "the window module could not draw";
  // Set before the view is shown, so the count has a gain to display.
  coordinator.addPower = 2500;
  Show(UIRootLayer::Game, "AddPowerEffect", "main");
  auto* view = View<AddPowerEffectView>(AddPowerEffectView::Key.name.data());
  ASSERT_NE(view, nullptr);
  // Early enough that the banner is still up and counting when it is measured and drawn.
  Seconds(0.1);
  // The areas and the colour are copied now because the view is closed by the time the second
  // picture is checked.
  const Area banner = AreaOf(view->m_bg->gameObject());
  const Area number = AreaOf(view->m_powerTxt->gameObject());
  const engine::Color bannerColour = view->m_bg->GetColor();

  const testkit::Screenshot counting = Render(*engine, *backend, "power_counting");
  ASSERT_EQ(counting.w, 720);
  ASSERT_GE(banner.x0, 0);
  ASSERT_LE(banner.x1, 720);
  // Half is enough, since the number covers part of the banner's own colour.
  EXPECT_GT(counting.Count(banner.x0, banner.y0, banner.x1, banner.y1, bannerColour, 6), banner.size() / 2)
      << "the banner stands opaque";
  ASSERT_GE(number.x0, banner.x0);
  ASSERT_LE(number.x1, banner.x1);
  // What does not resemble the banner's colour inside the text area counts as glyph. The wider
  // tolerance of 30 keeps slight shade differences in the banner from passing as text.
  const int glyphs = number.size() - counting.Count(number.x0, number.y0, number.x1, number.y1, bannerColour, 30);
  EXPECT_GT(glyphs, 100) << "the number is drawn on the banner";

  Seconds(1.0);  // counted, faded and closed
  const testkit::Screenshot after = Render(*engine, *backend, "power_after");
  const engine::Color background = after.ColorAt({360, 640});
  // Each pixel of the old banner area has to match the background, so even a faint remainder of
  // the fade would fail.
  EXPECT_EQ(after.Count(banner.x0, banner.y0, banner.x1, banner.y1, background, 4), banner.size())
      << "nothing of the banner or its number stays";
}

}  // namespace
