// The SDL backend: pixels of a Chinese label, a PNG that decodes, and a mouse click that arrives
// through the window's event queue. Needs a display (CI runs under xvfb-run).
#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "tests/kit/Screenshot.h"
#include "UiFixture.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "tests/kit/DemoCanvas.h"
#include "engine/render/VisualMarker.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"


using namespace engine;

namespace {

using Png = testkit::Screenshot;
using testkit::TempPng;



// Puts a panel with a label and a button on the fixture's canvas and opens a 1280 by 720 window on
// the same engine. The tests run a frame to bring the draw list up to date, hand it to the
// backend, and feed input back through SDL's queue.
class Window : public uitest::UiTest {
 protected:
  void SetUp() override {
    if (!platform::HasDisplay()) GTEST_SKIP() << "no display";
    panel = uitest::Panel("Panel", root, {0, 0}, {800, 500}, {0.2f, 0.3f, 0.5f, 1});
    label = uitest::Node("Label", panel->gameObject(), {0, 150}, {600, 80})->AddComponent<Text>();
    label->SetText("修仙之路");
    label->SetFontSize(48);
    label->alignment = TextAnchor::MiddleCenter;
    label->color = {1, 1, 0.6f, 1};
    button = MakeButton("Btn", panel->gameObject(), {0, -100}, &clicks);
    SdlBackendOptions o;
    o.width = 1280;
    o.height = 720;
    backend = platform::CreateWindowBackend(eng, o);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use backend
    // without checking it.
    ASSERT_NE(backend, nullptr) << "the window did not open";
  }
  // The window goes here, before the fixture's members and base class are destroyed.
  void TearDown() override { backend.reset(); }

  Image* panel = nullptr;
  Text* label = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  std::unique_ptr<RenderBackend> backend;
};

TEST_F(Window, DrawsChineseLabelAndSavesPng) {
  std::string path = TempPng("ui_window");
  // The frame comes before the draw, since the draw list is read as the UI system left it.
  eng.Frame();
  ASSERT_TRUE(backend->Draw(ui->drawList(), path));
  Png png;
  ASSERT_TRUE(png.Load(path));
  EXPECT_EQ(png.w, 1280);
  EXPECT_EQ(png.h, 720);
  // The panel's colour where nothing else is drawn, and glyph pixels inside the label.
  const uint8_t* bg = png.At(640 - 380, 360 + 230);
  EXPECT_NEAR(bg[2], 0.5 * 255, 3);
  int differing = 0;
  for (int y = 360 + 150 - 30; y < 360 + 150 + 30; ++y)
    for (int x = 640 - 100; x < 640 + 100; ++x) {
      const uint8_t* p = png.At(x, y);
      // Sums the distance over the three channels. The label's full colour is about 408 away from
      // the panel's, so a threshold of 60 also counts the blended edges of glyphs but not small
      // rounding differences.
      if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 60) ++differing;
    }
  EXPECT_GT(differing, 200) << "the label drew no glyphs";
  std::remove(path.c_str());
}

TEST_F(Window, DrawsAgainOnlyWhenWhatShowsChanges) {
  GameObject* model = GameObject::Create("Model", nullptr, true);
  auto* marker = model->AddComponent<VisualMarker>();
  marker->shape = VisualMarker::Shape::Circle;
  eng.Frame();
  // Drawn once before the table, so that the first step, which changes nothing, has a frame to be
  // equal to.
  backend->Draw(ui->drawList());
  Image* cover = nullptr;
  // The steps build on each other and must keep their order: the cover made in one step hides the
  // next two changes and is turned see-through in the last. At 1400 by 800 it reaches 60 and 40
  // pixels past the screen's edges.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool drawn;
  } steps[] = {
      {"nothing changed", [] {}, false},
      {"the panel's colour", [&] { panel->color = {0.5f, 0.3f, 0.2f, 1}; }, true},
      {"the label's text", [&] { label->SetText("飞剑"); }, true},
      {"the model moved", [&] { model->transform()->SetPosition({0.5f, 0, 0}); }, true},
      {"still", [] {}, false},
      {"an opaque panel over the whole screen",
       [&] { cover = uitest::Panel("Cover", root, {0, 0}, {1400, 800}, {0.1f, 0.1f, 0.1f, 1}); }, true},
      {"the model moved under it", [&] { model->transform()->SetPosition({-0.5f, 0, 0}); }, false},
      {"the label changed under it", [&] { label->SetText("修仙之路"); }, false},
      {"the cover turned see-through", [&] { cover->color.a = 0.5f; }, true},
  };
  for (const Step& s : steps) {
    const uint64_t before = backend->framesDrawn();
    s.change();
    eng.Frame();
    // Draw succeeds even when it finds nothing new to show; only framesDrawn tells the two cases
    // apart.
    ASSERT_TRUE(backend->Draw(ui->drawList()));
    EXPECT_EQ(backend->framesDrawn(), before + (s.drawn ? 1 : 0)) << s.what;
  }
  // A screenshot is always drawn, and the window is drawn again once it is exposed.
  const uint64_t before = backend->framesDrawn();
  const std::string path = TempPng("ui_window_again");
  ASSERT_TRUE(backend->Draw(ui->drawList(), path));
  EXPECT_EQ(backend->framesDrawn(), before + 1);
  std::remove(path.c_str());
  // Nothing in the list has changed since the screenshot, so the second extra frame counted below
  // can only come from this event.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&e);
  backend->PumpEvents(eng);
  ASSERT_TRUE(backend->Draw(ui->drawList()));
  EXPECT_EQ(backend->framesDrawn(), before + 2);
}

TEST_F(Window, MouseClickReachesTheButton) {
  eng.Frame();
  backend->Draw(ui->drawList());
  // The centre is known only after the frame above has laid out the canvas, and its y counts from
  // the bottom.
  Vector2 c = ui::ScreenCenter(button->gameObject()->rectTransform());
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.which = 0;
    e.button.x = static_cast<int>(c.x);
    // A centre at height 260, for example, becomes row 460.
    e.button.y = 720 - static_cast<int>(c.y);  // SDL counts from the top
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Both events were queued beforehand, so one pump and one frame have to carry the press and the
  // release, in that order, to a single click.
  EXPECT_TRUE(backend->PumpEvents(eng));
  eng.Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Window, ClosingTheWindowEndsTheRun) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  // False is the signal to leave the frame loop.
  EXPECT_FALSE(backend->PumpEvents(eng));
}

}  // namespace

// Headless runs need no display: the frame loop and an off-screen screenshot.
TEST(PlatformRun, HeadlessRunsTheFramesAndSavesAScreenshot) {
  Engine eng;
  ui::BuildDemoCanvas();
  PlatformOptions o;
  // Forces the run without a window even where a display exists, so this test has no skip.
  o.headlessForced = true;
  o.frames = 5;
  o.width = 640;
  o.height = 360;
  o.screenshotPath = TempPng("ui_headless");
  int frames = 0;
  // The callback is called once per frame, and 0 is the exit code of a run that ended normally.
  EXPECT_EQ(platform::Run(eng, o, [&] { ++frames; }), 0);
  EXPECT_EQ(frames, 5);
  Png png;
  ASSERT_TRUE(png.Load(o.screenshotPath));
  EXPECT_EQ(png.w, 640);
  std::remove(o.screenshotPath.c_str());
  EXPECT_GT(UiSystem::Find()->visibleGraphicCount(), 10u);
}

TEST(PlatformRun, HeadlessWithoutLimitIsRefused) {
  Engine eng;
  PlatformOptions o;
  o.headlessForced = true;
  // Must exist before Run, so that it catches the error logged there.
  LogCapture log;
  // No frame count is set, and a headless run has no window whose closing could end it. Run
  // returns 2 and its error names the missing option.
  EXPECT_EQ(platform::Run(eng, o), 2);
  EXPECT_TRUE(log.ContainsError("--frames"));
}
