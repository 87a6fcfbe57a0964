// In a real window (a display is needed; CI runs under xvfb-run): a scrolled list and a playing
// rewarded video's placeholder are drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/kit/Screenshot.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Advertisement/AdvertisementVideoScreen.h"
#include "framework/Widgets/UIVertical.h"
#include "WidgetWorld.h"

using engine::GameObject;

namespace {

using Png = testkit::Screenshot;
std::string OutPath(const char* name) { return testkit::TempPng(name); }



class WindowRender : public widgettest::WidgetWorldTest {
 protected:
  void SetUp() override {
    if (!engine::platform::HasDisplay()) GTEST_SKIP() << "no display";
    engine::SdlBackendOptions o;
    o.width = 1280;
    o.height = 720;
    backend = engine::platform::CreateWindowBackend(*engine, o);
    ASSERT_NE(backend, nullptr) << "the window did not open";
  }
  void TearDown() override { backend.reset(); }
  Png Render(const char* name) {
    engine->Frame();
    const std::string path = OutPath(name);
    EXPECT_TRUE(backend->Draw(ui->drawList(), path));
    Png png;
    EXPECT_TRUE(png.Load(path)) << path;
    if (!getenv("KEEP_RENDERS")) std::remove(path.c_str());
    return png;
  }
  std::unique_ptr<engine::RenderBackend> backend;
};

TEST_F(WindowRender, AScrolledListDrawsItsCellsAndTheirNumbers) {
  GameObject* go = Make(widgettest::ListTemplate("UIVertical", {300, 400}, {100, 100}, 3, 4), "List");
  auto* list = go->GetComponent<UIVertical>();
  list->InitData(false);
  list->InitList(1000, [](GameObject* cell, int index) {
    cell->Find("Label")->GetComponent<engine::Text>()->SetText(std::to_string(index));
  });
  // A header and a footer over the rows that lie beyond the list's own rectangle.
  auto* header = GameObject::Create("Header", canvasRoot.get(), true);
  header->rectTransform()->SetAnchoredPosition({0, 400});
  header->rectTransform()->SetSizeDelta({1280, 400});
  header->AddComponent<engine::Image>()->color = {0.1f, 0.1f, 0.1f, 1};
  auto* footer = GameObject::Create("Footer", canvasRoot.get(), true);
  footer->rectTransform()->SetAnchoredPosition({0, -400});
  footer->rectTransform()->SetSizeDelta({1280, 400});
  footer->AddComponent<engine::Image>()->color = {0.1f, 0.1f, 0.1f, 1};
  list->itemParent->rectTransform()->SetAnchoredPosition({0, 15050});  // row 150 at the top
  engine->Step(2);
  ASSERT_NE(list->CellOf(450), nullptr);
  EXPECT_EQ(list->CellOf(450)->Find("Label")->GetComponent<engine::Text>()->text(), "450");

  Png png = Render("scrolled_list");
  ASSERT_EQ(png.w, 1280);
  ASSERT_EQ(png.h, 720);
  // The list covers x 490 … 790, y 160 … 560 on screen: cells fill most of it.
  const engine::Color cellColour(0x3A / 255.0f, 0x5F / 255.0f, 0x8F / 255.0f, 1);
  EXPECT_GT(png.Count(490, 160, 790, 560, cellColour), 300 * 400 / 2);
  // White-ish glyph pixels of the numbers in the first row's cells.
  int glyphs = 0;
  for (int y = 460; y < 560; ++y)
    for (int x = 490; x < 790; ++x) {
      const uint8_t* p = png.At(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++glyphs;
    }
  EXPECT_GT(glyphs, 60) << "the cells' numbers were not drawn";
}

TEST_F(WindowRender, APlayingVideoIsAFullScreenPlaceholderWithItsCountdownAndCloseButton) {
  using Framework::Manager::AdvertisementManager;
  auto* ads = AdvertisementManager::Instance();
  ads->SetServiceOptions("outcome=reward,ready=1,play=5");
  ads->Init("app", "key");
  ads->Show(ads->CommonPlacementId());
  engine->Step(3);
  auto* screen = Framework::Manager::AdvertisementVideoScreen::Create();
  ASSERT_TRUE(screen->showing());

  Png png = Render("video_placeholder");
  // The dark screen in a corner, the video panel in the middle, the close button top right.
  EXPECT_GT(png.Count(10, 10, 60, 60, {0.02f, 0.02f, 0.04f, 1}), 2000);
  EXPECT_GT(png.Count(300, 200, 980, 320, {0.16f, 0.22f, 0.42f, 1}), 40000);
  EXPECT_GT(png.Count(1130, 640, 1250, 680, {0.35f, 0.35f, 0.4f, 1}, 30), 500);
  // Glyphs of the title and the countdown inside the video panel.
  int glyphs = 0;
  for (int y = 330; y < 460; ++y)
    for (int x = 300; x < 980; ++x) {
      const uint8_t* p = png.At(x, y);
      if (p[0] > 180 && p[1] > 150) ++glyphs;
    }
  EXPECT_GT(glyphs, 500) << "the title and the countdown were not drawn";
}

}  // namespace
