// The chapter page drawn by the window backend (a display is needed; CI runs under xvfb-run) and
// off-screen: its level picture stands the right way up, and its labels are drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/render/Texture.h"
#include "engine/template/Template.h"
#include "engine/ui/Image.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "framework/Widgets/ScrollRectBase.h"
#include "lobby/Views/WarView.h"
#include "tests/kit/Screenshot.h"
#include "LobbyWorld.h"

namespace {

constexpr int kTile = 64;

class ChapterPageWindow : public lobbytest::LobbyWorldTest {
 protected:
  void SetUp() override {
    if (!engine::platform::HasDisplay()) GTEST_SKIP() << "no display";
    LoadPlayer();
    for (const char* f : {"main/ui/Main_WarView.prefab", "main/vfx/fx_mainwar.prefab", "main/vfx/fx_mytarget.prefab"})
      CopyShipped(f);
    // One texture holding two sprites, the level picture below another: its rectangle counts
    // from the texture's top, and the picture itself is red over blue.
    auto rgba = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(kTile) * kTile * 2 * 4);
    for (int y = 0; y < kTile * 2; ++y)
      for (int x = 0; x < kTile; ++x) {
        uint8_t* p = rgba->data() + (static_cast<size_t>(y) * kTile + x) * 4;
        const bool other = y < kTile, top = y < kTile + kTile / 2;
        p[0] = other ? 0 : top ? 230 : 0;
        p[1] = other ? 200 : 0;
        p[2] = other ? 0 : top ? 0 : 230;
        p[3] = 255;
      }
    const engine::TextureRef tex = engine::MakeTexture(kTile, kTile * 2, rgba);
    auto* reg = engine->Get<engine::SpriteRegistry>();
    if (!reg) reg = engine->Set(std::make_shared<engine::SpriteRegistry>());
    reg->Add("other", tex, {0, 0, kTile, kTile});
    reg->Add("tower_2", tex, {0, kTile, kTile, kTile});
  }

  testkit::Screenshot Render(bool offscreen, const char* name) {
    engine::SdlBackendOptions o;
    o.width = 720;
    o.height = 1280;
    o.offscreen = offscreen;
    auto backend = engine::platform::CreateWindowBackend(*engine, o);
    EXPECT_NE(backend, nullptr);
    testkit::Screenshot png;
    if (!backend) return png;
    engine->Frame();
    const std::string path = testkit::TempPng(name);
    EXPECT_TRUE(backend->Draw(engine::UiSystem::Find()->drawList(), path));
    EXPECT_TRUE(png.Load(path)) << path;
    if (!getenv("KEEP_RENDERS")) std::remove(path.c_str());
    return png;
  }
};

TEST_F(ChapterPageWindow, TheLevelPictureStandsTheRightWayUp) {
  auto made = engine::Templates::InstantiatePath("assets/main/ui/Main_WarView", canvasRoot.get());
  ASSERT_NE(made.root, nullptr) << made.error;
  auto* page = made.root->GetComponent<WarView>();
  page->Init();
  page->SubscribeEvents();
  page->Show();
  for (int i = 0; i < 120; ++i) engine->Frame();  // the carousel has faded in
  ASSERT_FALSE(page->levels().empty());
  for (bool offscreen : {false, true}) {
    SCOPED_TRACE(offscreen ? "off-screen" : "window");
    testkit::Screenshot png = Render(offscreen, offscreen ? "chapter_offscreen" : "chapter_window");
    ASSERT_EQ(png.w, 720);
    ASSERT_EQ(png.h, 1280);
    // The current level's cell is the first; its picture has its sprite's native size.
    engine::GameObject* cell = page->m_scrollRect->content->Find("Item_0");
    ASSERT_NE(cell, nullptr);
    const auto* pic = cell->GetComponent<ChangeLevelItemView>()->customsimg.get();
    ASSERT_EQ(pic->sprite(), "tower_2");
    const engine::Vector2 c = engine::ui::ScreenCenter(pic->gameObject()->rectTransform());
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    const auto above = png.Rgb(x, y + kTile / 4), below = png.Rgb(x, y - kTile / 4);
    EXPECT_GT(above[0], 180) << "red on top";
    EXPECT_LT(above[2], 60);
    EXPECT_GT(below[2], 180) << "blue below";
    EXPECT_LT(below[0], 60);
    EXPECT_LT(png.Rgb(x, y + kTile / 4)[1], 60) << "nothing of the sprite above it in the texture";
  }
}

}  // namespace
