// Presses through the raycast reach exactly the buttons a finger could reach.
#include <functional>

#include "UiFixture.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Texture.h"
#include "tests/kit/TestKit.h"

using namespace engine;
using uitest::Panel;

namespace {

// Builds a small UI scene for each test, sends it a tap or a direct press, and counts how often
// the button's handler ran. The table-driven part runs one scene through three routes: a queued
// pointer click handled by a frame, a press by object path, and Button::Press. Each row says
// separately whether the first two routes and the third should succeed. The remaining tests cover
// bubbling, release position, listener removal, hidden graphics, canvas order, canvas scale and
// alpha hits. Input is only queued by the click calls, so a frame has to run before a counter is
// read.
struct PressCase {
  const char* name;
  // Changes the scene around the button "Root/Holder/Btn" (at the canvas centre).
  std::function<void(GameObject* holder, Button* btn, GameObject* root)> setup;
  bool touchDelivered;   // a tap at its centre (and PressPath) runs the handler
  bool pressDelivered;   // Button::Press runs it (covers do not matter to it)
};

class PressTable : public uitest::UiTest, public ::testing::WithParamInterface<PressCase> {};

// The three routes share one scene and one counter, which goes back to zero before each route so
// that a click from an earlier one cannot satisfy a later check. Both the return value and the
// counter are compared, so a route that reports success without running the handler also fails.
TEST_P(PressTable, TapPressPathAndPressAgree) {
  const PressCase& c = GetParam();
  int clicks = 0;
  GameObject* holder = uitest::Node("Holder", root, {0, 0}, {400, 300});
  Button* btn = MakeButton("Btn", holder, {0, 0}, &clicks);
  // The scene has to be changed after the button exists but before the click is queued, because
  // the frame below tests the tap against the scene as it then stands.
  c.setup(holder, btn, root);

  input().Click(640, 360);
  eng.Frame();
  EXPECT_EQ(clicks, c.touchDelivered ? 1 : 0) << "tap";

  clicks = 0;
  EXPECT_EQ(ui::PressPath("Root/Holder/Btn"), c.touchDelivered);
  EXPECT_EQ(clicks, c.touchDelivered ? 1 : 0) << "PressPath";

  clicks = 0;
  EXPECT_EQ(btn->Press(), c.pressDelivered);
  EXPECT_EQ(clicks, c.pressDelivered ? 1 : 0) << "Press";
}

// The two flags differ only in the three rows where something on top takes the tap: Press ignores
// covers, but still refuses a button that is scaled to nothing, inactive, not interactable or in a
// group that stops interaction or raycasts.
const PressCase kCases[] = {
    {"Plain", [](GameObject*, Button*, GameObject*) {}, true, true},
    {"ParentAtScaleZero", [](GameObject* h, Button*, GameObject*) { h->transform()->SetLocalScale({0, 0, 0}); },
     false, false},
    {"Inactive", [](GameObject*, Button* b, GameObject*) { b->gameObject()->SetActive(false); }, false, false},
    {"NotInteractable", [](GameObject*, Button* b, GameObject*) { b->SetInteractable(false); }, false, false},
    {"GroupNotInteractable",
     [](GameObject* h, Button*, GameObject*) { h->AddComponent<CanvasGroup>()->interactable = false; }, false,
     false},
    {"GroupLetsRaycastsThrough",
     [](GameObject* h, Button*, GameObject*) { h->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false,
     false},
    {"CoveredByImage", [](GameObject*, Button*, GameObject* r) { Panel("Cover", r, {0, 0}, {300, 300}); }, false,
     true},
    {"CoveredByTransparentBlockingGroup",
     [](GameObject*, Button*, GameObject* r) {
       // Both the image colour and the group have zero alpha, yet the tap is expected to be
       // stopped: being invisible does not let touches through, unlike a zero scale or a cleared
       // raycast flag.
       Image* cover = Panel("Cover", r, {0, 0}, {300, 300}, {0, 0, 0, 0});
       cover->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.0f;
     },
     false, true},
    {"CoverNotRaycastTarget",
     [](GameObject*, Button*, GameObject* r) { Panel("Cover", r, {0, 0}, {300, 300})->raycastTarget = false; }, true,
     true},
    {"CoverInNonBlockingGroup",
     [](GameObject*, Button*, GameObject* r) {
       // Here the cover itself remains a raycast target; it is the group on its parent that takes
       // it out of the raycast.
       GameObject* g = uitest::Node("Group", r, {0, 0}, {300, 300});
       g->AddComponent<CanvasGroup>()->blocksRaycasts = false;
       Panel("Cover", g, {0, 0}, {300, 300});
     },
     true, true},
    {"CoverBelowInDrawOrder",
     [](GameObject* h, Button*, GameObject* r) {
       Panel("Under", r, {0, 0}, {300, 300});
       // Cover and holder are siblings, and later siblings draw on top. Moving the holder to the
       // end puts the button above the panel that was created after it.
       h->SetAsLastSibling();
     },
     true, true},
    {"CoverAtScaleZero",
     [](GameObject*, Button*, GameObject* r) {
       Panel("Cover", r, {0, 0}, {300, 300})->transform()->SetLocalScale({0, 0, 0});
     },
     true, true},
    {"MaskWithHoleOverButton",
     [](GameObject*, Button*, GameObject* r) {
       auto* m = uitest::Node("Mask", r, {0, 0}, {1280, 720})->AddComponent<MeshGraphic>();
       m->color = {0, 0, 0, 0.6f};
       // Rectangles are x, y, width, height around the centre. The hole spans -110 to 110 across
       // and -50 to 50 upwards, so the tap at (0, 0) passes through it.
       m->SetRectangleWithHole({-640, -360, 1280, 720}, {-110, -50, 220, 100});
     },
     true, true},
    {"MaskWithHoleElsewhere",
     [](GameObject*, Button*, GameObject* r) {
       auto* m = uitest::Node("Mask", r, {0, 0}, {1280, 720})->AddComponent<MeshGraphic>();
       // This hole spans 300 to 400 across and 100 to 200 upwards, so the centre lies on the solid
       // part of the mask and the tap stops there.
       m->SetRectangleWithHole({-640, -360, 1280, 720}, {300, 100, 100, 100});
     },
     false, true},
};

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Cases, PressTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Press = uitest::UiTest;

// The icon is the topmost hit at the centre but has no handler of its own, so the click has to
// climb to its parent. It must arrive once, not once for each object.
TEST_F(Press, TapOnChildOfButtonBubblesToTheButton) {
  int clicks = 0;
  Button* b = MakeButton("Btn", root, {0, 0}, &clicks);
  Panel("Icon", b->gameObject(), {0, 0}, {50, 50});  // raycast target inside the button
  input().Click(640, 360);
  eng.Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Press, ReleaseOutsideTheButtonIsNoClick) {
  int clicks = 0;
  MakeButton("Btn", root, {0, 0}, &clicks);
  input().PushPointerDown(640, 360);
  // Down and up are both queued before the single frame, so their order is all that tells the
  // press position from the release position, 300 pixels further right.
  input().PushPointerUp(640 + 300, 360);
  eng.Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(Press, MissingPathIsLoggedAndNotPressed) {
  LogCapture log;
  EXPECT_FALSE(ui::PressPath("Root/Nothing/Here"));
  EXPECT_TRUE(log.ContainsError("Root/Nothing/Here"));
  EXPECT_EQ(ui::FindButton("Root/Nothing"), nullptr);
}

TEST_F(Press, ListenersCanBeRemoved) {
  int a = 0, b = 0;
  Button* btn = MakeButton("Btn", root, {0, 0}, nullptr);
  UiConnection ca = btn->onClick.AddListener(btn, [&] { ++a; });
  btn->onClick.AddListener(btn, [&] { ++b; });
  // The connection identifies one listener. Removing it a second time must return false, and the
  // other listener on the same owner must stay connected.
  EXPECT_TRUE(btn->onClick.RemoveListener(ca));
  EXPECT_FALSE(btn->onClick.RemoveListener(ca));
  btn->Press();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  btn->onClick.RemoveAllListeners();
  btn->Press();
  EXPECT_EQ(b, 1);
}

TEST_F(Press, HandlerRemovingItselfDuringClickRunsOnce) {
  int calls = 0;
  Button* btn = MakeButton("Btn", root, {0, 0}, nullptr);
  UiConnection self;
  // The handler captures the connection by reference, so it sees the value assigned once
  // AddListener has returned. It then disconnects while the click is still being delivered, and
  // the second press proves that it is gone.
  self = btn->onClick.AddListener(btn, [&] {
    ++calls;
    self.Disconnect();
  });
  btn->Press();
  btn->Press();
  EXPECT_EQ(calls, 1);
}

TEST_F(Press, HiddenGraphicsAreNotDrawn) {
  GameObject* a = Panel("A", root, {0, 0}, {10, 10})->gameObject();
  Panel("B", a, {0, 0}, {10, 10});
  Panel("C", root, {0, 0}, {10, 10});
  ui->Prepare();
  EXPECT_EQ(ui->visibleGraphicCount(), 3u);
  a->transform()->SetLocalScale({0, 0, 0});
  ui->Prepare();
  EXPECT_EQ(ui->visibleGraphicCount(), 1u);
  // The scale is restored before A is deactivated, so that the last count depends on the inactive
  // state alone. In both states B goes with its parent A, leaving only C.
  a->transform()->SetLocalScale({1, 1, 1});
  a->SetActive(false);
  ui->Prepare();
  EXPECT_EQ(ui->visibleGraphicCount(), 1u);
}

TEST_F(Press, CanvasSortOrderDecidesWhichLayerIsOnTop) {
  int low = 0, high = 0;
  // The later-created canvas sorts below: its button must lose the tap.
  GameObject* top = GameObject::Create("Top", nullptr, true);
  top->AddComponent<Canvas>()->sortOrder = -1;
  MakeButton("Btn", top, {0, 0}, &low);
  MakeButton("Btn", root, {0, 0}, &high);
  input().Click(640, 360);
  eng.Frame();
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);
}

TEST_F(Press, CanvasScalerMatchesWidthOrHeight) {
  canvas->referenceResolution = {640, 720};
  canvas->matchWidthOrHeight = 0;
  // The window is 1280 by 720. Matching width gives 1280 / 640 = 2, and matching height gives 720
  // / 720 = 1.
  EXPECT_FLOAT_EQ(canvas->ComputeScale(), 2.0f);
  canvas->matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(canvas->ComputeScale(), 1.0f);
  // A button 100 units right of centre sits 200 pixels right when matching width.
  canvas->matchWidthOrHeight = 0;
  int clicks = 0;
  MakeButton("Btn", root, {100, 0}, &clicks);
  input().Click(640 + 200, 360);
  eng.Frame();
  EXPECT_EQ(clicks, 1);
}

// An image with an alpha hit threshold takes a touch only where its sprite is at least that
// opaque: a picture's transparent corners let touches through to what lies under them.
TEST_F(Press, AnAlphaThresholdLetsTouchesThroughTheSpritesClearPart) {
  // Left half opaque, right half clear.
  auto rgba = std::make_shared<std::vector<uint8_t>>(4 * 2 * 4, 255);
  // Clears the alpha byte in columns 2 and 3 of both rows. For x = 2, y = 1 the index is (1 * 4 +
  // 2) * 4 + 3 = 27 of the 32 bytes.
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) (*rgba)[(static_cast<size_t>(y) * 4 + x) * 4 + 3] = 0;
  eng.GetOrAdd<SpriteRegistry>().Add("half", MakeTexture(4, 2, rgba), {0, 0, 4, 2});
  struct Case {
    const char* name;
    const char* sprite;
    float threshold;
    bool left, right;
  } cases[] = {
      {"no threshold", "half", 0.0f, true, true},
      {"half opaque needed", "half", 0.5f, true, false},
      {"no sprite pixels", "", 0.5f, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Button* b = MakeButton(c.name, root, {0, 0}, nullptr);
    auto* image = b->gameObject()->GetComponent<Image>();
    image->SetSprite(c.sprite);
    image->alphaHitTestMinimumThreshold = c.threshold;
    eng.Frame();
    // The sprite is stretched over the button, so 50 units left of centre hits an opaque texel and
    // 50 units right a clear one. With a threshold of 0.5 only the left ray may return the button.
    EXPECT_EQ(ui->Raycast(At({-50, 0})) == b->gameObject(), c.left);
    EXPECT_EQ(ui->Raycast(At({50, 0})) == b->gameObject(), c.right);
    // Removed at once, so that the next row's rays meet one button and not a pile of them at the
    // same place.
    DestroyImmediate(b->gameObject());
  }
}

}  // namespace
