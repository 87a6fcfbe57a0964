// In a real window (a display is needed; CI runs under xvfb-run): the shipped confirm dialog on
// the 720x1280 portrait screen, with its title, message and buttons drawn where they belong.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "tests/kit/Screenshot.h"
#include "WidgetWorld.h"

namespace {

using Framework::Manager::HintInfo;
using Framework::Manager::TipsManager;
using Framework::Manager::UIRootLayer;
using Png = testkit::Screenshot;

class HintDialogWindow : public widgettest::WidgetWorldTest {
 protected:
  void SetUp() override {
    if (!engine::platform::HasDisplay()) GTEST_SKIP() << "no display";
    engine::Screen::SetSize(*engine, 720, 1280);
    canvasRoot->GetComponent<engine::Canvas>()->referenceResolution = {720, 1280};
    CopyShipped("main/ui/CommonHintView.prefab");
    Framework::Manager::UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return canvasRoot.get(); });
    engine::SdlBackendOptions o;
    o.width = 720;
    o.height = 1280;
    backend = engine::platform::CreateWindowBackend(*engine, o);
    ASSERT_NE(backend, nullptr) << "the window did not open";
  }
  void TearDown() override { backend.reset(); }
  Png Render(std::shared_ptr<HintInfo> hint, const char* name) {
    TipsManager::Instance()->ShowHint(std::move(hint));
    engine->Step(3);
    const std::string path = testkit::TempPng(name);
    EXPECT_TRUE(backend->Draw(ui->drawList(), path));
    Png png;
    EXPECT_TRUE(png.Load(path)) << path;
    if (!getenv("KEEP_RENDERS")) std::remove(path.c_str());
    return png;
  }
  // Light glyph pixels (the white message) in a screen rectangle.
  static int Glyphs(const Png& png, int x0, int y0, int x1, int y1, int r, int g) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = png.At(x, y);
        if (p[0] > r && p[1] > g) ++n;
      }
    return n;
  }
  std::unique_ptr<engine::RenderBackend> backend;
};

TEST_F(HintDialogWindow, TheDialogShowsItsTitleMessageAndButtonsOnThePortraitScreen) {
  const engine::Color gold(0xB8 / 255.0f, 0x86 / 255.0f, 0x2F / 255.0f, 1);
  const engine::Color violet(0x6A / 255.0f, 0x5A / 255.0f, 0x8A / 255.0f, 1);
  Png png = Render(std::make_shared<HintInfo>("您有未完成战斗，是否继续", [] {}, [] {}), "hint_dialog");
  ASSERT_EQ(png.w, 720);
  ASSERT_EQ(png.h, 1280);
  // Panel 600x400 in the middle: confirm on the right (x 380..600), cancel on the left
  // (x 120..340), both 80 high around y 520, their labels in white.
  EXPECT_GT(png.Count(380, 480, 600, 560, gold, 12), 220 * 80 / 2);
  EXPECT_GT(png.Count(120, 480, 340, 560, violet, 12), 220 * 80 / 2);
  EXPECT_GT(Glyphs(png, 380, 480, 600, 560, 230, 230), 80) << "the confirm label";
  // The gold title around y 790 and the white message around y 670, inside the panel.
  EXPECT_GT(Glyphs(png, 260, 760, 460, 820, 200, 170), 150) << "the title";
  EXPECT_GT(Glyphs(png, 100, 630, 620, 710, 230, 230), 500) << "the message";
  // Outside the panel the lobby is dimmed by the mask: no glyphs above it.
  EXPECT_EQ(Glyphs(png, 0, 860, 720, 1280, 200, 170), 0);

  // Confirm alone: the cancel is gone and the confirm stands in the middle (x 250..470).
  png = Render(std::make_shared<HintInfo>("背包空间太小了，分解一下装备吧！", [] {}), "hint_dialog_alone");
  EXPECT_LT(png.Count(120, 480, 240, 560, violet, 12), 50);
  EXPECT_GT(png.Count(250, 480, 470, 560, gold, 12), 220 * 80 / 2);
  EXPECT_GT(Glyphs(png, 80, 630, 640, 710, 230, 230), 500) << "the longer message";
}

}  // namespace
