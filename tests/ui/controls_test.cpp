// Toggles, groups, scroll views, sliders and input fields.
#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Clipboard.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using uitest::Node;
using uitest::Panel;

namespace {

// Drives the controls through simulated input and direct setters, then compares their state, the
// events their listeners recorded and the transforms they move. Pointer and key input is pushed
// first and takes effect in the following eng.Frame(), so checks on it come after that call. The
// screen is 1280 by 720 with y pointing up, and nodes are placed from the centre at (640, 360),
// which is where the pointer coordinates in the tests come from. The fixtures hold what several
// tests share: a group of three toggles, and helpers that build a scroll view and drag across it.
class Toggles : public uitest::UiTest {
 protected:
  void SetUp() override {
    GameObject* bar = Node("Bar", root, {0, 0}, {900, 100});
    group = bar->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      // The centres fall at -300, 0 and 300; at 200 wide the toggles leave gaps of 100, so a tap
      // on a centre can hit only one of them.
      Image* img = Panel("T" + std::to_string(i), bar, {-300.0f + 300.0f * i, 0}, {200, 80});
      Toggle* t = img->gameObject()->AddComponent<Toggle>();
      // Toggle 0 is on before it joins, so the group starts with exactly one on and has no need to
      // pick one itself.
      t->SetIsOnWithoutNotify(i == 0);
      t->SetGroup(group);
      // Listening starts after the initial state and the group are set, so nothing from the setup
      // is recorded. The index is captured by value because the loop variable is gone by the time
      // a toggle fires.
      t->onValueChanged.AddListener(t, [this, i](bool on) { events.push_back({i, on}); });
      toggles.push_back(t);
    }
  }
  void Tap(int i) {
    // Matches the layout made in SetUp: for toggle 2 this is 640 - 300 + 600 = 940, its centre on
    // the screen.
    input().Click(640.0f - 300.0f + 300.0f * i, 360.0f);
    eng.Frame();
  }
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
  // Toggle index and new state, in the order the listeners were called.
  std::vector<std::pair<int, bool>> events;
};

TEST_F(Toggles, SetWithoutNotifySendsNothing) {
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_FALSE(toggles[0]->isOn()) << "the group still keeps them exclusive";
  EXPECT_TRUE(events.empty());
}

TEST_F(Toggles, GroupKeepsExactlyOneOn) {
  Tap(1);
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_FALSE(toggles[0]->isOn());
  ASSERT_EQ(events.size(), 2u);
  // The order matters here: the toggle going off reports before the one going on.
  EXPECT_EQ(events[0], std::make_pair(0, false));
  EXPECT_EQ(events[1], std::make_pair(1, true));

  events.clear();
  Tap(1);  // tapping the one that is on does not switch the group off
  EXPECT_TRUE(toggles[1]->isOn());
  // The setter is held to the same rule as a tap: while allowSwitchOff is false, the last toggle
  // on stays on and no event is sent.
  toggles[1]->SetIsOn(false);
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_TRUE(events.empty());

  int on = 0;
  for (Toggle* t : toggles) on += t->isOn() ? 1 : 0;
  EXPECT_EQ(on, 1);
}

TEST_F(Toggles, AllowSwitchOffLetsTheLastOneGo) {
  group->allowSwitchOff = true;
  toggles[0]->SetIsOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Toggles, GroupWithNoneOnSwitchesTheFirstOnAtStart) {
  GameObject* bar = Node("Bar2", root, {0, 200}, {300, 100});
  auto* g = bar->AddComponent<ToggleGroup>();
  Toggle* a = Panel("A", bar, {0, 0}, {50, 50})->gameObject()->AddComponent<Toggle>();
  Toggle* b = Panel("B", bar, {60, 0}, {50, 50})->gameObject()->AddComponent<Toggle>();
  a->SetGroup(g);
  b->SetGroup(g);
  // Both toggles join switched off, and the group makes its choice by the end of this first frame.
  // The toggle a comes first both in the hierarchy and in joining.
  eng.Frame();
  EXPECT_TRUE(a->isOn());
  EXPECT_FALSE(b->isOn());
}

class Scroll : public uitest::UiTest {
 protected:
  // With anchors and pivot at the top-left corner, the content's anchored position is the scroll
  // offset itself: x falls below 0 as the view moves right, and y rises as it moves down. A 400 by
  // 300 view over 1000 by 2000 content gives x from 0 to -600 and y from 0 to 1700.
  ScrollRect* MakeScroll(GameObject* parent, const std::string& name, Vector2 pos, Vector2 view, Vector2 contentSize,
                         bool horizontal, bool vertical) {
    Image* vp = Panel(name, parent, pos, view);
    auto* sr = vp->gameObject()->AddComponent<ScrollRect>();
    GameObject* content = Node("Content", vp->gameObject(), {0, 0}, contentSize);
    content->rectTransform()->SetAnchors({0, 1}, {0, 1});
    content->rectTransform()->SetPivot({0, 1});
    content->rectTransform()->SetAnchoredPosition({0, 0});
    sr->content = content;
    sr->horizontal = horizontal;
    sr->vertical = vertical;
    return sr;
  }
  // Pushes the whole gesture as equal moves and lets a single frame handle it. The step count
  // affects the result, because the move that crosses the drag threshold does not scroll: 100 px
  // in six steps scrolls by five of them, about 83.3 px.
  void Drag(Vector2 from, Vector2 to, int steps = 6) {
    input().PushPointerDown(from.x, from.y);
    for (int i = 1; i <= steps; ++i) input().PushPointerMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    input().PushPointerUp(to.x, to.y);
    eng.Frame();
  }
};

TEST_F(Scroll, NormalizedPositionRoundTrips) {
  ScrollRect* sr = MakeScroll(root, "View", {0, 0}, {400, 300}, {1000, 2000}, true, true);
  // Content pinned to the top-left: left end horizontally, top end vertically.
  EXPECT_NEAR(sr->normalizedPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(sr->normalizedPosition().y, 1.0f, 1e-4f);
  std::vector<Vector2> seen;
  sr->onValueChanged.AddListener(sr, [&](Vector2 p) { seen.push_back(p); });
  for (Vector2 p : {Vector2(0.25f, 0.6f), Vector2(1.0f, 0.0f), Vector2(0.5f, 0.5f)}) {
    sr->SetNormalizedPosition(p);
    EXPECT_NEAR(sr->normalizedPosition().x, p.x, 1e-4f);
    EXPECT_NEAR(sr->normalizedPosition().y, p.y, 1e-4f);
  }
  // Setting both axes together sends one event, not one for each axis.
  EXPECT_EQ(seen.size(), 3u);
  // Writing one axis must leave the other alone, so x keeps the 0.5 from the last pass of the
  // loop.
  sr->SetVerticalNormalizedPosition(0.2f);
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.2f, 1e-4f);
  EXPECT_NEAR(sr->horizontalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST_F(Scroll, DragMovesContentWithinBoundsAndIsNoClick) {
  ScrollRect* sr = MakeScroll(root, "View", {0, 0}, {400, 300}, {400, 1000}, false, true);
  int clicks = 0;
  Button* b = MakeButton("Btn", sr->content.get(), {0, 0}, &clicks);
  b->gameObject()->rectTransform()->SetAnchors({0, 1}, {0, 1});
  // Measured from the content's top-left corner, which lies at (440, 510) on the screen, this puts
  // the button at (640, 470), exactly where the first drag begins.
  b->gameObject()->rectTransform()->SetAnchoredPosition({200, -40});
  // Drag up by 100 px starting on the button: the content scrolls, the button is not clicked.
  Drag({640, 360 + 150 - 40}, {640, 360 + 150 - 40 + 100});
  EXPECT_EQ(clicks, 0);
  // The drag starts at the first move past the threshold, one sixth of the way.
  EXPECT_NEAR(sr->content->rectTransform()->anchoredPosition().y, 100.0f * 5 / 6, 1e-3f);
  // Far past the end: clamped at the bottom (700 = 1000 - 300).
  Drag({640, 300}, {640, 300 + 2000});
  EXPECT_NEAR(sr->content->rectTransform()->anchoredPosition().y, 700.0f, 1e-3f);
  // The vertical position counts from the bottom, so 0 means the end of the content and 1 its top.
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.0f, 1e-4f);
}

// On an inner list: passes sideways drags to the outer pager, like the lobby's arbiter does.
class ForwardToOuter : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  // Both views must be set before the first drag, since the handlers call through them directly.
  ScrollRect* inner = nullptr;
  ScrollRect* outer = nullptr;
  int begins = 0, ends = 0;
  // The inner view sits on the same object and would receive this gesture too, so it is disabled
  // before the outer one begins. OnEndDrag enables it again, which keeps the list usable for the
  // next gesture.
  void OnBeginDrag(PointerEventData& e) override {
    ++begins;
    inner->SetEnabled(false);
    outer->OnBeginDrag(e);
  }
  void OnDrag(PointerEventData& e) override { outer->OnDrag(e); }
  void OnEndDrag(PointerEventData& e) override {
    ++ends;
    outer->OnEndDrag(e);
    inner->SetEnabled(true);
  }
};

TEST_F(Scroll, ForwardedDragReachesOuterHandler) {
  ScrollRect* outer = MakeScroll(root, "Pager", {0, 0}, {600, 400}, {1800, 400}, true, false);
  ScrollRect* inner = MakeScroll(outer->content.get(), "List", {0, 0}, {600, 400}, {600, 1200}, false, true);
  inner->gameObject()->rectTransform()->SetAnchors({0, 1}, {0, 1});
  // Half of 600 and half of 400, so the list's centre is the page's centre and the list covers
  // that page completely.
  inner->gameObject()->rectTransform()->SetAnchoredPosition({300, -200});  // the pager's first page
  auto* fwd = inner->gameObject()->AddComponent<ForwardToOuter>();
  fwd->inner = inner;
  fwd->outer = outer;
  std::vector<Vector2> outerSeen;
  outer->onValueChanged.AddListener(outer, [&](Vector2 p) { outerSeen.push_back(p); });

  Drag({700, 360}, {400, 360});
  EXPECT_EQ(fwd->begins, 1);
  EXPECT_EQ(fwd->ends, 1);
  // The drag starts where the pointer crossed the threshold (the first move, at x = 650).
  EXPECT_NEAR(outer->content->rectTransform()->anchoredPosition().x, -250.0f, 1e-3f);
  // The pager can travel 1800 - 600 = 1200, so an offset of 250 is about 0.208 of the way.
  EXPECT_NEAR(outer->horizontalNormalizedPosition(), 250.0f / 1200.0f, 1e-4f);
  EXPECT_FALSE(outerSeen.empty());
  EXPECT_NEAR(inner->content->rectTransform()->anchoredPosition().y, 0.0f, 1e-3f) << "the inner list stays put";
  EXPECT_TRUE(inner->enabled());
}

TEST_F(Scroll, DragThresholdHoldsBackSmallMoves) {
  ScrollRect* sr = MakeScroll(root, "View", {0, 0}, {400, 300}, {400, 1000}, false, true);
  Drag({640, 360}, {640, 366});  // below the 10 px default
  EXPECT_NEAR(sr->content->rectTransform()->anchoredPosition().y, 0.0f, 1e-4f);
  // This is the largest 32-bit int, so no distance on the screen can reach it and even the 200 px
  // drag below scrolls nothing.
  ui->dragThreshold = 2147483647;  // dragging switched off
  Drag({640, 300}, {640, 500});
  EXPECT_NEAR(sr->content->rectTransform()->anchoredPosition().y, 0.0f, 1e-4f);
}

using Controls = uitest::UiTest;

TEST_F(Controls, SliderClampsAndMovesItsFill) {
  Image* track = Panel("Slider", root, {0, 0}, {400, 20});
  GameObject* area = Node("Area", track->gameObject(), {0, 0}, {0, 0});
  // Stretched anchors with a zero size make the area exactly as large as the track, so the fill's
  // anchors are fractions of the track's 400 px.
  area->rectTransform()->SetAnchors({0, 0}, {1, 1});
  GameObject* fill = Node("Fill", area, {0, 0}, {0, 0});
  auto* s = track->gameObject()->AddComponent<Slider>();
  s->fillRect = fill;
  std::vector<float> seen;
  s->onValueChanged.AddListener(s, [&](float v) { seen.push_back(v); });
  s->SetRange(0, 10);
  // The value is held to the upper end of the range, 10, and sends the one event counted below.
  // Neither SetRange before it nor the quiet set to 5 after it adds another, though the quiet set
  // still moves the fill.
  s->SetValue(25);
  EXPECT_FLOAT_EQ(s->value(), 10);
  EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 1.0f);
  s->SetValueWithoutNotify(5);
  EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 0.5f);
  EXPECT_EQ(seen.size(), 1u);
  // A tap at three quarters of the track.
  input().Click(640 - 200 + 300, 360);
  eng.Frame();
  // The track spans 440 to 840, so the tap at 740 is 300 / 400 = 0.75 along it, and 0.75 of the
  // range 0 to 10 is 7.5.
  EXPECT_NEAR(s->value(), 7.5f, 1e-3f);
}

TEST_F(Controls, InputFieldTakesTextAndEndsOnReturn) {
  Image* box = Panel("Input", root, {0, 0}, {300, 60});
  auto* field = box->gameObject()->AddComponent<InputField>();
  Text* label = Node("Text", box->gameObject(), {0, 0}, {300, 60})->AddComponent<Text>();
  field->textComponent = label;
  field->characterLimit = 4;
  std::string ended;
  field->onEndEdit.AddListener(field, [&](const std::string& t) { ended = t; });
  input().PushText("abc");  // not focused yet: ignored
  input().Click(640, 360);
  // Pushed after the click, so the field has focus when this text is handled. Four code points are
  // kept and the trailing \x01 is not; Backspace then removes the b and leaves three.
  input().PushText("修仙ab\x01");
  input().PushKey(Key::Backspace);
  // Only one place is free, so the first character goes in and the second is dropped: text that is
  // too long is cut to fit, not refused as a whole.
  input().PushText("好人");  // over the limit of 4 code points
  eng.Frame();
  EXPECT_EQ(field->text(), "修仙a好");
  EXPECT_EQ(label->text(), "修仙a好");
  EXPECT_TRUE(field->isFocused());
  // Return gives up the focus and hands the finished text to onEndEdit.
  input().PushKey(Key::Return);
  eng.Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "修仙a好");
}

TEST_F(Controls, ImageFollowsItsSpriteThroughRegistryChanges) {
  auto* reg = eng.Get<SpriteRegistry>();
  auto pixels = std::make_shared<std::vector<uint8_t>>(16 * 16 * 4, 255);
  Image* img = Panel("Icon", root, {0, 0}, {32, 32});
  // The name is set before any sprite carries it, so the image has to find the sprite by name once
  // it is registered.
  img->SetSprite("coin");
  // The steps run in order and each builds on the state left by the one before. The sprites differ
  // in width (8, then 16 for coin, 2 for gem), so an image still holding an outdated sprite shows
  // up as a wrong number.
  struct Step {
    std::function<void()> change;
    float width;  // 0: no sprite drawn
    const char* what;
  } steps[] = {
      {[] {}, 0, "not registered yet"},
      {[&] { reg->Add("coin", MakeTexture(16, 16, pixels), Rect{0, 0, 8, 8}); }, 8, "registered later"},
      {[&] { reg->Add("coin", MakeTexture(16, 16, pixels), Rect{0, 0, 16, 4}); }, 16, "replaced"},
      {[&] { reg->Add("gem", MakeTexture(16, 16, pixels), Rect{0, 0, 2, 2}); }, 16, "another sprite added"},
      {[&] { img->SetSprite("gem"); }, 2, "the image switched sprites"},
      {[&] { reg->Remove("gem"); }, 0, "removed"},
      {[&] { img->SetSprite("coin"); }, 16, "back to the first"},
      {[&] { reg->Clear(); }, 0, "cleared"},
  };
  for (const Step& s : steps) {
    s.change();
    // Prepare rebuilds the draw list without running a frame, so the lookup and the drawn item
    // below both reflect the change just made.
    ui->Prepare();
    const Sprite* found = img->FindSprite();
    EXPECT_EQ(found ? found->rect.width : 0.0f, s.width) << s.what;
    // The image stays in the list even when its sprite cannot be found; only the item's texture
    // becomes null.
    ASSERT_EQ(ui->drawList().size(), 1u) << s.what;
    EXPECT_EQ(ui->drawList().items[0].texture != nullptr, s.width > 0) << s.what;
  }
}

TEST_F(Controls, ClipboardKeepsTextHeadless) {
  Clipboard* c = eng.Get<Clipboard>();
  ASSERT_NE(c, nullptr);
  c->SetText("邀请码 123456");
  // The comparison is byte for byte, so the multi-byte characters must survive as well as the
  // digits.
  EXPECT_EQ(c->GetText(), "邀请码 123456");
}

}  // namespace
