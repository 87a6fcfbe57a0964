// The opening's first panel and the new-feature notice drawn by the window backend (a display is
// needed; CI runs under xvfb-run): their Chinese text is drawn where it stands, clear of the
// pictures. KEEP_RENDERS=1 keeps the pictures for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/template/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "lobby/Tutorial/NewFunctionView.h"
#include "lobby/Tutorial/PianTouView.h"
#include "tests/kit/Screenshot.h"
#include "LobbyWorld.h"

namespace {

// Draws two tutorial views through the window backend into a PNG and counts the pixels inside
// their text rectangles that differ from the background. SetUp puts the templates and icons in
// place, the test brings a view to the state worth drawing, Render saves and reloads the picture,
// and Glyphs measures it. A view needs Init, SubscribeEvents and Show, in that order, and then
// enough frames before the picture is taken.
class TutorialWindow : public lobbytest::LobbyWorldTest {
 protected:
  void SetUp() override {
    if (!engine::platform::HasDisplay()) GTEST_SKIP() << "no display";
    LoadPlayer(10001);
    Player()->lvPlayer = 5;
    for (const char* f : {"main/ui/ShouShiTipView.prefab", "main/ui/PianTouView.prefab", "main/ui/NewFunction.prefab",
                          "main/vfx/fx_yindaobtn.prefab"})
      CopyShipped(f);
    AddIcons({"juese", "tower_1", "bg_panel"});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  testkit::Screenshot Render(const char* name) {
    // Glyphs uses world corners as pixel positions without converting them, so this size has to
    // match the canvas units.
    engine::SdlBackendOptions o;
    o.width = 720;
    o.height = 1280;
    auto backend = engine::platform::CreateWindowBackend(*engine, o);
    // A function that returns a value cannot use ASSERT, so a null backend is recorded here and
    // tested again below. The caller's width check then stops the test.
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
  // Pixels of the text's rectangle that stand out from its first corner: the glyphs drawn.
  static int Glyphs(const testkit::Screenshot& png, engine::Text* text) {
    engine::Vector3 c[4];
    text->gameObject()->rectTransform()->GetWorldCorners(c);
    const int x0 = static_cast<int>(c[0].x), y0 = static_cast<int>(c[0].y);
    const int x1 = static_cast<int>(c[2].x), y1 = static_cast<int>(c[2].y);
    const engine::Color back = png.ColorAt({static_cast<float>(x0 + 1), static_cast<float>(y0 + 1)});
    int n = 0;
    // The outermost pixels are left out: a rectangle from x 100 to 200 is read from 101 to 198.
    // Each comparison adds 0 or 1 to the count.
    for (int y = y0 + 1; y < y1 - 1; ++y)
      for (int x = x0 + 1; x < x1 - 1; ++x) n += testkit::Difference(png.ColorAt({float(x), float(y)}), back) > 0.3f;
    return n;
  }
};

TEST_F(TutorialWindow, TheOpeningsFirstPanelAndTheNoticeAreLegible) {
  struct Case {
    const char* name;
    const char* path;
    // Null means that any text will do, as long as it is not empty.
    const char* expected;  // the text shown
  } cases[] = {
      {"opening", "assets/main/ui/PianTouView", nullptr},
      {"notice", "assets/main/ui/NewFunction", "角色"},
  };
  auto overlay = engine::Templates::InstantiatePath("assets/main/ui/ShouShiTipView", canvasRoot.get());
  ASSERT_NE(overlay.root, nullptr) << overlay.error;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto made = engine::Templates::InstantiatePath(c.path, canvasRoot.get());
    ASSERT_NE(made.root, nullptr) << made.error;
    engine::Text* text = nullptr;
    if (auto* opening = made.root->GetComponent<PianTouView>()) {
      opening->Init();
      opening->SubscribeEvents();
      opening->Show();
      // Seconds become frames at 60 a second, with ten to spare: 3.5 s would give 220 frames.
      // StartPianTou is called only after the veil and the typing have had their time.
      Frames(static_cast<int>((PianTouView::kVeilSeconds + PianTouView::kTypingSeconds) * 60) + 10);
      opening->StartPianTou();
      Frames(90);  // the first panel and its caption have come up
      text = opening->piantouItem1->Find("Image_d1/Caption")->GetComponent<engine::Text>();
    } else {
      engine->Get<engine::PreferenceStore>()->SetInt("usejs", 1);
      auto* notice = made.root->GetComponent<NewFunctionView>();
      notice->Init();
      notice->SubscribeEvents();
      notice->Show();
      Frames(30);
      text = notice->newTxt.get();
    }
    ASSERT_NE(text, nullptr);
    if (c.expected) {
      EXPECT_EQ(text->text(), c.expected);
    }
    EXPECT_FALSE(text->text().empty());
    const testkit::Screenshot png = Render(c.name);
    ASSERT_EQ(png.w, 720);
    EXPECT_GT(Glyphs(png, text), 150) << "the text is drawn";
    // The frame after the destroy clears this view off the canvas, so it cannot show up in the
    // next case's picture.
    engine::Destroy(made.root);
    Frames(1);
  }
}

}  // namespace
