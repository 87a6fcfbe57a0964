// How the SDL backend draws a draw list: consecutive pieces of one texture and blend mode in one
// call, nothing for pieces off screen, and a frame where only a small part changed drawn only
// there, with the picture a whole redraw makes. Needs a display (CI runs under xvfb-run).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/render/DrawList.h"
#include "tests/kit/Screenshot.h"

using namespace engine;

namespace {

constexpr int kW = 640, kH = 480;

// A texture of one colour, opaque or see-through.
TextureRef Plain(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // Sixteen by sixteen pixels of four bytes make 1024 bytes, so the loop below steps by 4 to fill
  // one whole pixel at a time.
  auto px = std::make_shared<std::vector<uint8_t>>(16 * 16 * 4);
  for (size_t i = 0; i < px->size(); i += 4) {
    (*px)[i] = r;
    (*px)[i + 1] = g;
    (*px)[i + 2] = b;
    (*px)[i + 3] = a;
  }
  return MakeTexture(16, 16, px);
}

// An upright rectangle, bottom-left corner at (x, y).
void Rect(DrawList& list, float x, float y, float w, float h, Color c, const TextureRef* tex = nullptr) {
  DrawItem d;
  d.kind = DrawItem::Kind::Polygon;
  d.vertexCount = 4;
  d.color = c;
  // The item keeps the pointer it is given, so the TextureRef must live until the list is drawn.
  // Null gives a rectangle of flat colour.
  d.texture = tex;
  const Vector2 pos[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  // Listed in the same corner order as pos. v runs downwards while y runs upwards, so the bottom
  // corners take v = 1 and the top corners v = 0.
  const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    d.pos[i] = pos[i];
    d.uv[i] = uv[i];
  }
  list.items.push_back(d);
}

void Words(DrawList& list, const std::string& text, Vector2 topLeft, Color c) {
  GlyphRun run;
  // The run refers to the list's own text by offset and length. The length counts bytes, not
  // characters: two Chinese characters in UTF-8 count as 6.
  run.textStart = list.AddText(text);
  run.textLength = static_cast<uint32_t>(text.size());
  run.topLeft = topLeft;
  run.pixelSize = 32;
  run.color = c;
  DrawItem d;
  d.kind = DrawItem::Kind::Text;
  d.color = Color::White();
  // Read before the push below, so it is the index the new run is about to get.
  d.first = static_cast<uint32_t>(list.glyphRuns.size());
  d.count = 1;
  list.glyphRuns.push_back(run);
  list.items.push_back(d);
}

// A triangle of the world, in one colour.
void Triangle(DrawList& list, Vector2 a, Vector2 b, Vector2 c, Color color) {
  WorldShape s;
  s.kind = WorldShape::Kind::Ground;
  s.color = color;
  // Both starting points are read before anything is appended. The indices pushed are 0, 1, 2 for
  // each shape, counted from its own first vertex: a second triangle would get first = 3 and
  // firstIndex = 3 and still push 0, 1, 2.
  s.first = static_cast<uint32_t>(list.worldVertices.size());
  s.count = 3;
  s.firstIndex = static_cast<uint32_t>(list.worldIndices.size());
  s.indexCount = 3;
  for (const Vector2& p : {a, b, c}) list.worldVertices.push_back(p);
  for (int i : {0, 1, 2}) list.worldIndices.push_back(i);
  list.shapes.push_back(s);
}

class WindowDraw : public ::testing::Test {
 protected:
  std::unique_ptr<RenderBackend> Open(bool offscreen) {
    SdlBackendOptions o;
    o.width = kW;
    o.height = kH;
    o.offscreen = offscreen;
    return platform::CreateWindowBackend(eng, o);
  }
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test here opens a window
    // without a display.
    if (!platform::HasDisplay()) GTEST_SKIP() << "no display";
  }
  testkit::Screenshot Shot(RenderBackend& backend, const DrawList& list, const std::string& name) {
    const std::string path = testkit::TempPng(name);
    // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns void.
    EXPECT_TRUE(backend.Draw(list, path));
    testkit::Screenshot png;
    EXPECT_TRUE(png.Load(path));
    std::remove(path.c_str());
    return png;
  }

  Engine eng;
  // Members of the fixture, because draw items hold pointers to them while lists are built and
  // drawn. Alpha 255 and alpha 128 give one opaque and one see-through texture.
  const TextureRef red = Plain(200, 40, 40, 255);
  const TextureRef glass = Plain(40, 200, 40, 128);
};

TEST_F(WindowDraw, PiecesOfOneTextureGoInOneCallAndPiecesOffScreenInNone) {
  auto backend = Open(true);
  ASSERT_NE(backend, nullptr);
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  // Each case fills a fresh list and states how many render calls it should cost. A change of
  // texture or of blend mode starts a new call, so flat, textured, flat costs 3, while ten flat
  // panels, the last ending at x = 600 of 640, cost 1.
  struct Case {
    const char* what;
    std::function<void(DrawList&)> build;
    int calls;
  } cases[] = {
      {"ten flat panels", [&](DrawList& l) { for (int i = 0; i < 10; ++i) Rect(l, 10.0f + 60 * i, 10, 50, 50, grey); }, 1},
      {"flat, textured, flat",
       [&](DrawList& l) {
         Rect(l, 10, 10, 50, 50, grey);
         Rect(l, 70, 10, 50, 50, Color::White(), &red);
         Rect(l, 130, 10, 50, 50, grey);
       },
       3},
      {"two of one texture, then flat",
       [&](DrawList& l) {
         Rect(l, 10, 10, 50, 50, Color::White(), &red);
         Rect(l, 70, 10, 50, 50, Color::White(), &red);
         Rect(l, 130, 10, 50, 50, grey);
       },
       2},
      {"one texture opaque, then see-through (another blend mode)",
       [&](DrawList& l) {
         Rect(l, 10, 10, 50, 50, Color::White(), &red);
         // The texture is the same opaque one; only the item's alpha of 0.5 asks for blending, and
         // that alone splits the pair into two calls.
         Rect(l, 70, 10, 50, 50, {1, 1, 1, 0.5f}, &red);
       },
       2},
      {"a textured piece off screen between flat ones",
       [&](DrawList& l) {
         Rect(l, 10, 10, 50, 50, grey);
         // This piece starts at x = 650, right of the 640 wide window, and the next one spans y
         // from -80 to -30, below it. Neither may split the flat panels around them, so the count
         // stays 1.
         Rect(l, kW + 10.0f, 10, 50, 50, Color::White(), &red);
         Rect(l, 10, -80, 50, 50, Color::White(), &red);
         Rect(l, 130, 10, 50, 50, grey);
       },
       1},
      {"a text between flat panels",
       [&](DrawList& l) {
         Rect(l, 10, 10, 50, 50, grey);
         Words(l, "修仙", {70, 60}, Color::White());
         Rect(l, 130, 10, 50, 50, grey);
       },
       3},
      {"the world and the interface in one colour", [&](DrawList& l) {
         // World shapes and interface rectangles reach the list by different routes, but both are
         // untextured and opaque here, so they share one call.
         Triangle(l, {0, 0}, {100, 0}, {0, 100}, grey);
         Rect(l, 130, 10, 50, 50, grey);
       },
       1},
  };
  for (const Case& c : cases) {
    DrawList list;
    c.build(list);
    ASSERT_TRUE(backend->Draw(list));
    EXPECT_EQ(backend->renderCallsLastFrame(), c.calls) << c.what;
  }
}

TEST_F(WindowDraw, PiecesInOneCallBlendInTheirOrder) {
  auto backend = Open(true);
  ASSERT_NE(backend, nullptr);
  DrawList list;
  // Each square is shifted by 50 against the one before, so there are points covered by one, two
  // and all four of them. Two flat pieces and then two of one texture make the 2 calls expected
  // below.
  Rect(list, 100, 100, 200, 200, {1, 0, 0, 0.5f});
  Rect(list, 150, 150, 200, 200, {0, 0, 1, 0.5f});
  Rect(list, 200, 200, 200, 200, Color::White(), &glass);
  Rect(list, 250, 250, 200, 200, Color::White(), &glass);
  const testkit::Screenshot png = Shot(*backend, list, "window_draw_order");
  EXPECT_EQ(backend->renderCallsLastFrame(), 2);
  // The background (24, 26, 32), red at half over it, then blue at half over that.
  auto near = [](const uint8_t* p, int r, int g, int b) {
    return std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2;
  };
  // Only red covers this point: (24 + 255) / 2 is about 140, 26 / 2 = 13 and 32 / 2 = 16. At the
  // next point blue halves that again: 70, 6 and (16 + 255) / 2, about 135.
  EXPECT_TRUE(near(png.At(120, 120), 140, 13, 16));
  EXPECT_TRUE(near(png.At(170, 170), 70, 6, 135));
  // Two layers of the half see-through green over the blue-on-red.
  const uint8_t* p = png.At(270, 270);
  // Green is 6 before the glass. The first layer gives (25600 + 762) / 255 = 103 and the second
  // (25600 + 13081) / 255 = 151, in whole numbers; the tolerance of 3 below takes up the rounding.
  const int g1 = (200 * 128 + 6 * 127) / 255, g2 = (200 * 128 + g1 * 127) / 255;
  EXPECT_NEAR(p[1], g2, 3);
}

// A frame where one small piece changed is drawn and shown only around it (where the window keeps
// its back buffer, as Mesa's software rasteriser under Xvfb does); the picture equals a whole
// redraw of the same list.
TEST_F(WindowDraw, APartlyDrawnFrameShowsWhatAWholeRedrawShows) {
  // Builds the whole scene anew for each frame, with overlapping pieces on purpose: redrawing one
  // small area has to restore the world, the panel, the text and the textured square in the right
  // order.
  auto scene = [this](DrawList& l, Vector2 floating, const std::string& text, float veil) {
    l.Clear();
    Triangle(l, {0, 0}, {kW, 0}, {0, kH}, {0.2f, 0.3f, 0.4f, 1});
    Rect(l, 0, 0, kW, 200, {0.3f, 0.2f, 0.1f, veil});
    Words(l, text, {40, 180}, {1, 1, 0.5f, 1});
    Rect(l, 300, 100, 120, 120, Color::White(), &red);
    Rect(l, floating.x, floating.y, 64, 64, Color::White(), &glass);  // floats over the others
    for (int i = 0; i < 6; ++i) Words(l, "第" + std::to_string(i + 1) + "关", {500, 470.0f - 40 * i}, Color::White());
  };
  // Each entry is a full state of the scene, but it differs from the one before it in a single
  // respect, so drawing them in sequence on one window changes a small part each time.
  struct Change {
    const char* what;
    Vector2 floating;
    std::string text;
    float veil;
  } changes[] = {
      {"the floating piece moved", {334.5f, 150.25f}, "青云山门", 0.8f},
      {"it moved again, a fraction of a pixel", {334.9f, 151.75f}, "青云山门", 0.8f},
      {"a text changed", {334.9f, 151.75f}, "青云山", 0.8f},
      {"a panel turned more see-through", {334.9f, 151.75f}, "青云山", 0.4f},
  };
  std::vector<testkit::Screenshot> partly;
  std::vector<int> partlyCalls;
  bool partlyDrawn = false;  // a renderer that keeps no back buffer draws every frame whole
  {
    // This backend lives only inside the braces, so its window is closed before the second one
    // opens.
    auto backend = Open(false);
    ASSERT_NE(backend, nullptr);
    DrawList list;
    scene(list, {330, 150}, "青云山门", 0.8f);
    ASSERT_TRUE(backend->Draw(list));
    const int wholeCalls = backend->renderCallsLastFrame();
    // The first frame has nothing to build on and is drawn whole. Moving the piece by one pixel
    // then shows whether this renderer draws partly: if so, the second frame takes fewer calls.
    scene(list, {331, 150}, "青云山门", 0.8f);
    ASSERT_TRUE(backend->Draw(list));
    partlyDrawn = backend->renderCallsLastFrame() < wholeCalls;
    if (!partlyDrawn) std::printf("this renderer keeps no back buffer: every frame is drawn whole\n");
    for (const Change& c : changes) {
      scene(list, c.floating, c.text, c.veil);
      partly.push_back(Shot(*backend, list, "window_partly"));
      partlyCalls.push_back(backend->renderCallsLastFrame());
    }
  }
  auto backend = Open(false);
  ASSERT_NE(backend, nullptr);
  DrawList list;
  // The exposed event makes the backend draw everything again, which gives the reference picture.
  // Without it the second window could draw partly too, and the comparison would prove little.
  auto redrawn = [&]() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    backend->PumpEvents(eng);
    return Shot(*backend, list, "window_whole");
  };
  // The scene the partly drawn sequence started from. All the changes are compared with this one
  // picture to show that they can be seen at all.
  scene(list, {331, 150}, "青云山门", 0.8f);
  const testkit::Screenshot before = redrawn();
  for (size_t k = 0; k < std::size(changes); ++k) {
    const Change& c = changes[k];
    scene(list, c.floating, c.text, c.veil);
    const testkit::Screenshot whole = redrawn();
    // The loop below indexes three pictures with one counter, so a difference in size has to stop
    // the test here.
    ASSERT_EQ(partly[k].px.size(), whole.px.size());
    size_t differing = 0, changed = 0;
    for (size_t i = 0; i < whole.px.size(); ++i) {
      differing += partly[k].px[i] != whole.px[i];
      changed += before.px[i] != whole.px[i];
    }
    // Exact equality of each byte, with no tolerance: even a piece at a fractional position must
    // come out the same in both ways of drawing.
    EXPECT_EQ(differing, 0u) << c.what;
    EXPECT_GT(changed, 0u) << c.what << ": the change shows";
    if (partlyDrawn) {
      EXPECT_LT(partlyCalls[k], backend->renderCallsLastFrame()) << c.what << ": drawn only where it changed";
    }
  }
}

}  // namespace
