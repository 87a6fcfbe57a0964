// The chance dialog's manual choice drawn on the 720x1280 portrait screen: the three cells stand
// in their frame, each with its icon and its skill's name legible in Chinese.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/Views/GameChangeMiJi.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/WindowModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/battle/ManualWorld.h"
#include "tests/kit/Screenshot.h"

namespace {

// Draws the opened dialog offscreen and counts pixels of known colours inside the rectangles of
// its parts. AreaOf turns a UI node's world corners into the pixel bounds that the picture is
// searched with, which works because screen, canvas and picture are all 720x1280. Icons are
// registered first, then the dialog is opened and given a frame, and only then is the draw list
// prepared and drawn.
struct Area {
  int x0, y0, x1, y1;
};

// Corners 0 and 2 lie diagonally opposite, so they alone give the bounds; fractions are cut off,
// so 10.9 becomes 10.
Area AreaOf(const engine::GameObject* go) {
  engine::Vector3 c[4];
  go->rectTransform()->GetWorldCorners(c);
  return {static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(c[2].x), static_cast<int>(c[2].y)};
}

class ManualViewsDrawn : public manualtest::ManualWorldTest {};

TEST_F(ManualViewsDrawn, TheManualChoiceShowsThreeCellsWithIconsAndNames) {
  engine::SdlBackendOptions o;
  o.width = 720;
  o.height = 1280;
  o.offscreen = true;
  auto backend = engine::platform::CreateWindowBackend(*engine, o);
  if (!backend) GTEST_SKIP() << "the window module could not draw";
  AddIcons({"skill_1_0", "skill_1_1", "skill_1_2", "skill_1_3"});
  Open(GameChangeMiJi::Key.name.data(), Framework::Manager::UIRootLayer::Load);
  auto* dialog = View<GameChangeMiJi>(GameChangeMiJi::Key.name.data());
  ASSERT_NE(dialog, nullptr);
  engine->Frame();
  auto* ui = engine->Get<engine::UiSystem>();
  ASSERT_NE(ui, nullptr);
  ui->Prepare();
  const std::string path = testkit::TempPng("manual_choice");
  ASSERT_TRUE(backend->Draw(ui->drawList(), path));
  testkit::Screenshot png;
  ASSERT_TRUE(png.Load(path));
  if (!std::getenv("KEEP_RENDERS")) std::remove(path.c_str());
  // A picture of another size would make the node rectangles point at the wrong pixels.
  ASSERT_EQ(png.w, 720);
  ASSERT_EQ(png.h, 1280);

  const engine::Color cellColour{0x3A / 255.0f, 0x30 / 255.0f, 0x46 / 255.0f, 1};
  const engine::Color gold{0xF2 / 255.0f, 0xD5 / 255.0f, 0x8C / 255.0f, 1};
  auto* cells = dialog->m_poolTransform.get();
  int drawn = 0;
  for (size_t i = 0; i < cells->childCount(); ++i) {
    engine::GameObject* cell = cells->GetChild(i);
    // Inactive children of the pool are not part of the choice and have nothing to measure.
    if (!cell->activeSelf()) continue;
    SCOPED_TRACE(cell->GetComponent<GameChangeMiJiItem>()->miJi_name->text());
    ++drawn;
    const Area a = AreaOf(cell);
    ASSERT_GE(a.x0, 0);
    ASSERT_LE(a.x1, 720);
    const int area = (a.x1 - a.x0) * (a.y1 - a.y0);
    // Icon and text cover part of the panel, so a third is enough: a 200x90 cell has 18000 pixels
    // and needs more than 6000 in the panel colour.
    EXPECT_GT(png.Count(a.x0, a.y0, a.x1, a.y1, cellColour, 8), area / 3) << "the cell's panel";
    const Area name = AreaOf(cell->Find("Name"));
    EXPECT_GT(png.Count(name.x0, name.y0, name.x1, name.y1, gold, 40), 40) << "the name's glyphs";
    const Area icon = AreaOf(cell->Find("Icon"));
    // The 10 pixel inset leaves out the icon's border, where the panel may show through.
    EXPECT_LT(png.Count(icon.x0 + 10, icon.y0 + 10, icon.x1 - 10, icon.y1 - 10, cellColour, 8), 10)
        << "the icon covers its place";
  }
  // Without this count the test would pass with no active cell, since the loop would check
  // nothing.
  EXPECT_EQ(drawn, 3);
  const Area title = AreaOf(dialog->m_MijiObj->Find("Title"));
  EXPECT_GT(png.Count(title.x0, title.y0, title.x1, title.y1, gold, 40), 80) << "the title's glyphs";
}

}  // namespace
