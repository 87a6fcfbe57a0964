// Paged scroll views: snap to the nearest page, fling past locked pages, a single page, the
// arbitration between an inner list and its outer pager, and the interface-wide drag switch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Manager/EventCallback.h"
#include "framework/Widgets/EventSystemCtrl.h"
#include "framework/Widgets/EventTriggerListener.h"
#include "framework/Widgets/MainUIScrollRectInsideCtrl.h"
#include "framework/Widgets/ScrollRectBase.h"
#include "framework/Widgets/ScrollSlideController.h"
#include "tests/kit/TestKit.h"
#include "WidgetWorld.h"

using engine::GameObject;
using engine::Vector2;
using widgettest::json;

namespace {

// A 400 × 300 horizontal pager at the screen's centre.
json PagerTemplate() {
  // The Viewport stretches to its parent, so it is 400 wide, the same width MakePager passes to
  // SetWhole as one page. Changing one of these without the other would break the page arithmetic
  // in the tests.
  return {{"name", "Pager"},
          {"layer", "UI"},
          {"rect", widgettest::Centered({0, 0}, {400, 300})},
          {"components",
           {{{"type", "Image"}, {"color", "#202A3AFF"}},
            {{"type", "ScrollRectBase"}, {"content", "Viewport/Content"}, {"viewport", "Viewport"}, {"horizontal", true}, {"vertical", false}}}},
          {"children",
           {{{"name", "Viewport"},
             {"layer", "UI"},
             {"rect", widgettest::Stretch()},
             {"children", {{{"name", "Content"}, {"layer", "UI"}, {"rect", widgettest::Stretch()}}}}}}}};
}

// Shared helpers for the pager tests: one builds a pager resting on page 0, one reads its scroll
// position and one plays a drag to the left through pointer input, so the drags take the same
// route as a real pointer.
class PagerTest : public widgettest::WidgetWorldTest {
 protected:
  ScrollRectBase* MakePager(int pages) {
    GameObject* go = Make(PagerTemplate(), "Pager");
    auto* pager = go->GetComponent<ScrollRectBase>();
    // The width and page count go in before SetPage, since a page index only has a position once
    // the number of pages is known.
    pager->SetWhole(400.0f, pages);
    pager->SetPage(0, false);
    engine->Step(1);
    return pager;
  }
  // Runs from 0 on the first page to 1 on the last. Five pages have four gaps between them, so
  // page 2 sits at 2 / 4 = 0.5.
  float Position(ScrollRectBase* p) { return p->scroll()->horizontalNormalizedPosition(); }
  // A drag from the centre to the left (negative dx) with a slow body and a last move of `lastMove`.
  void DragLeft(float distance, float lastMove) {
    // DragLeft(300, 5) makes 59 steps of 5, which is 295 pixels, and then a last move of 5. The
    // cast drops any remainder, so distance minus lastMove has to be a multiple of 5 for the drag
    // to have its full length.
    const int steps = static_cast<int>((distance - lastMove) / 5.0f);
    Vector2 at(640, 360);
    input().PushPointerDown(at.x, at.y);
    engine->Frame();
    for (int i = 0; i < steps; ++i) {
      at.x -= 5;
      input().PushPointerMove(at.x, at.y);
      // One frame per move spreads the drag over time. The size of the last move then sets the
      // speed at release, which is what separates a snap from a fling.
      engine->Frame();
    }
    at.x -= lastMove;
    input().PushPointerMove(at.x, at.y);
    engine->Frame();
    input().PushPointerUp(at.x, at.y);
    engine->Frame();
  }
};

TEST_F(PagerTest, ASlowDragSnapsToTheNearestPageUnlessItIsLocked) {
  struct Case {
    const char* name;
    int from;
    float distance;
    std::vector<bool> locks;
    int page;
  };
  // A page is 400 wide. From page 1, dragging 300 reaches about 1.75 and rounds to 2, while 120
  // reaches about 1.3 and falls back to 1. With only two lock entries, page 2 has none and counts
  // as closed, whereas an empty list locks nothing.
  const Case cases[] = {
      {"most of a page lands on the next", 1, 300, {}, 2},
      {"a little springs back", 1, 120, {}, 1},
      {"past half a page from the first lands on the second", 0, 320, {}, 1},
      {"over a locked page springs back", 1, 400, {false, false, true, false, false}, 1},
      {"over a page beyond the locks springs back", 1, 400, {false, false}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps locks, callbacks and glides of the previous case out of this
    // one. Pointers from before this call must not be reused.
    FreshWorld();
    Furnish();
    ScrollRectBase* pager = MakePager(5);
    pager->SetLocks(c.locks);
    pager->SetPage(c.from, false);
    engine->Step(2);
    int ended = -1, finished = 0;
    pager->EndDragItem = [&](int page) { ended = page; };
    // The last move is no longer than the others, so the release is slow and the distance alone
    // decides the page.
    DragLeft(c.distance, 5);
    // Checked before the glide has run: the target page is reported at release, not on arrival.
    EXPECT_EQ(ended, c.page);
    // Attached only after the release, so the counter sees the end of this glide and nothing from
    // the earlier SetPage.
    pager->mPageAniFinish = [&] { ++finished; };
    engine->Step(150);
    EXPECT_EQ(pager->currentPage, c.page);
    EXPECT_NEAR(Position(pager), c.page / 4.0f, 1e-4);
    EXPECT_EQ(finished, 1) << "the glide's end is told once";
  }
}

TEST_F(PagerTest, AFastDragFlingsToTheNextUnlockedPageAndStaysAtTheEdge) {
  struct Case {
    const char* name;
    int from;
    std::vector<bool> locks;
    int page;
  };
  // The search goes on past locked pages: from 1 with page 2 locked it lands on 3. From 3 with
  // page 4 locked there is nowhere to go, so the pager stays, as it does on the last page.
  const Case cases[] = {
      {"to the neighbour", 1, {}, 2},
      {"over a locked page", 1, {false, false, true, false, false}, 3},
      {"nothing unlocked beyond", 3, {false, false, true, false, true}, 3},
      {"the last page", 4, {}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    Furnish();
    ScrollRectBase* pager = MakePager(5);
    pager->SetLocks(c.locks);
    pager->SetPage(c.from, false);
    engine->Step(2);
    // Four steps of 5 and then a jump of 40. The total of 60 is only 0.15 of a page, so by
    // distance the pager would spring back, and only the speed can carry it onward.
    DragLeft(60, 40);  // short, but it ends fast
    engine->Step(150);
    EXPECT_EQ(pager->currentPage, c.page);
    EXPECT_NEAR(Position(pager), c.page / 4.0f, 1e-4);
  }
  // The result is plainly 0 - 1, not clamped to the first page, so a caller has to check the range
  // before using it as a page.
  EXPECT_EQ(MakePager(5)->GetNextUnlock(0, true), -1) << "without locks the neighbour, even past the start";
}

TEST_F(PagerTest, ASinglePageNeverDividesByItsZeroWidth) {
  ScrollRectBase* pager = MakePager(1);
  // One page leaves nothing to scroll, so the width is 0. Dividing 0 by it would give NaN, which
  // would then spread into the scroll position checked below.
  EXPECT_EQ(pager->AllWidth, 0.0f);
  pager->SetPage(0, true);
  EXPECT_EQ(pager->scrollendpos, 0.0f);
  DragLeft(100, 40);
  engine->Step(60);
  EXPECT_EQ(pager->currentPage, 0);
  EXPECT_FALSE(std::isnan(Position(pager)));
  EXPECT_EQ(pager->GetPage(), 0);
}

TEST_F(PagerTest, GotoGlidesTheContentAndStopsNearItsTarget) {
  ScrollRectBase* pager = MakePager(5);
  pager->UseWhole = false;
  const float from = pager->content->rectTransform()->anchoredPosition().x;
  pager->Goto(-800, true);
  engine->Step(1);
  // Starting from 0, the first step would land on -160.
  EXPECT_NEAR(pager->content->rectTransform()->anchoredPosition().x, from + (-800 - from) * 0.2f, 0.01);  // a fifth of the way
  engine->Step(60);
  EXPECT_FALSE(pager->bGotoStart);
  // The glide ends close to its target instead of exactly on it, hence the tolerance of 3. If each
  // step keeps covering a fifth, 800 shrinks below 3 after 26 steps, well within the 60 given.
  EXPECT_NEAR(pager->content->rectTransform()->anchoredPosition().x, -800, 3);
  pager->Goto(-400, false);
  // No step runs in between, so without animation the content has to be in place as soon as Goto
  // returns.
  EXPECT_EQ(pager->content->rectTransform()->anchoredPosition().x, -400);
}

TEST_F(PagerTest, DragsReachTheScrollViewOnlyWhileItTakesThem) {
  ScrollRectBase* pager = MakePager(5);
  pager->UseWhole = false;
  auto* content = pager->content->rectTransform();
  struct Case {
    const char* name;
    bool useEvents, force, useDrag;
    bool moves;
  };
  // Only the first row lets the drag through. Each other row changes one switch from it, which
  // shows that any one of the three is enough to block dragging.
  const Case cases[] = {
      {"all on", true, false, true, true},
      {"scroll events off", false, false, true, false},
      {"dragging forced off", true, true, true, false},
      {"dragging off", true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    content->SetAnchoredPosition({0, 0});
    pager->bUseScrollEvent = c.useEvents;
    pager->DragDisableForce = c.force;
    pager->SetUseDrag(c.useDrag);
    DragLeft(100, 5);
    // The drag covers 100 pixels but only 50 are asked for, which leaves room for movement used up
    // before the drag is recognised.
    EXPECT_EQ(content->anchoredPosition().x < -50, c.moves) << content->anchoredPosition().x;
  }
  // The switch for the whole interface: no drag starts at all.
  pager->bUseScrollEvent = true;
  // The last case left dragging off. All three switches are opened again so that only the
  // interface-wide one can stop the next drag.
  pager->DragDisableForce = false;
  pager->SetUseDrag(true);
  auto* ctrl = engine::GameObject::Create("EventSystem")->AddComponent<EventSystemCtrl>();
  engine->Step(1);
  ASSERT_EQ(EventSystemCtrl::Instance(), ctrl);
  ctrl->SetDragEnable(false);
  content->SetAnchoredPosition({0, 0});
  DragLeft(200, 5);
  EXPECT_EQ(content->anchoredPosition().x, 0.0f);
  ctrl->SetDragEnable(true);
  // The same drag on the same pager now moves the content, so the zero above came from the switch
  // and not from a drag that missed.
  DragLeft(200, 5);
  EXPECT_LT(content->anchoredPosition().x, -100.0f);
}

TEST_F(PagerTest, OneDragMovesEitherTheInnerListOrTheOuterPager) {
  ScrollRectBase* outer = MakePager(5);
  outer->UseWhole = false;
  // An inner vertical list on the pager's first page, its content three times its height.
  json inner = {{"name", "Inner"},
                {"layer", "UI"},
                {"rect", widgettest::Rect({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {400, 0})},
                {"components",
                 {{{"type", "Image"}, {"color", "#30405AFF"}},
                  {{"type", "ScrollRectBase"}, {"content", "Viewport/Content"}, {"viewport", "Viewport"}, {"horizontal", false}, {"vertical", true}},
                  {{"type", "MainUIScrollRectInsideCtrl"}}}},
                {"children",
                 {{{"name", "Viewport"},
                   {"layer", "UI"},
                   {"rect", widgettest::Stretch()},
                   {"children", {{{"name", "Content"}, {"layer", "UI"}, {"rect", widgettest::Rect({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900})}}}}}}}};
  // Placed under the outer content, the list fills the first page, so a pointer there is over both
  // scroll views and one of them has to be chosen.
  auto made = engine::Templates::Instantiate(std::make_shared<const json>(inner), "Inner", outer->content.get());
  ASSERT_TRUE(made.error.empty()) << made.error;
  auto* ctrl = made.root->GetComponent<MainUIScrollRectInsideCtrl>();
  auto* list = made.root->GetComponent<ScrollRectBase>();
  ctrl->SetAnotherScrollRect(outer);
  engine->Step(1);
  auto* outerContent = outer->content->rectTransform();
  auto* innerContent = list->content->rectTransform();

  const float outerX = outerContent->anchoredPosition().x;
  // 120 pixels straight up. The content is 900 high in a view of 300, so the inner list has room
  // to follow.
  DragBy({640, 300}, {0, 10}, 12);  // up
  EXPECT_GT(innerContent->anchoredPosition().y, 50.0f);
  EXPECT_EQ(outerContent->anchoredPosition().x, outerX);
  EXPECT_TRUE(outer->enabled() && list->enabled()) << "both take drags again once it ends";

  const float innerY = innerContent->anchoredPosition().y;
  // Adds up to 120 left and 12 up. The larger axis picks the outer pager, and the inner list must
  // not take even the small upward part.
  DragBy({640, 360}, {-10, 1}, 12);  // sideways, a little upward
  EXPECT_LT(outerContent->anchoredPosition().x, outerX - 50.0f);
  EXPECT_EQ(innerContent->anchoredPosition().y, innerY);
  EXPECT_EQ(ctrl->dragTaker(), nullptr);
}

TEST_F(PagerTest, ReleasingAVerticalListReportsWhereItWasLetGo) {
  GameObject* go = Make(widgettest::ListTemplate("UIVertical", {300, 400}, {100, 100}, 3, 4), "List");
  auto* slide = go->AddComponent<ScrollSlideController>();
  slide->scrollView = go->GetComponent<engine::ScrollRect>();
  slide->scrollRect = go->Find("Viewport");
  slide->contentRect = go->Find("Viewport/Content");
  // With 1000 of content in a 400 view the list can travel 600. The offsets released below are
  // therefore above the top (-20), in between (300) and past the bottom (650).
  go->Find("Viewport/Content")->rectTransform()->SetSize({300, 1000});
  engine->Step(1);
  Framework::Common::ListenerOwner owner;
  std::vector<std::string> heard;
  slide->AddListener(Framework::Manager::EventCallback::Make(&owner, "OnSlide", [&](const Framework::Manager::EventBase& e) {
    heard.push_back(*e.EventData.As<std::string>());
  }));
  auto release = [&](float y) {
    slide->contentRect->rectTransform()->SetAnchoredPosition({0, y});
    engine->Step(1);
    // The content is positioned directly, and this click only supplies the pointer release that
    // triggers the report.
    input().Click(10, 10);
    engine->Step(1);
  };
  release(-20);
  release(300);
  release(650);
  EXPECT_EQ(heard, (std::vector<std::string>{ScrollSlideController::kTop, ScrollSlideController::kMiddle,
                                             ScrollSlideController::kBottom}));
  slide->RemoveListener();
  release(300);
  EXPECT_EQ(heard.size(), 3u);
  slide->ResetContentLocalPosition();
  engine->Step(20);
  // The reset starts from the 300 left by the last release and moves over several frames: still
  // under way after 20 steps, exactly at zero after 40.
  EXPECT_NE(slide->contentRect->transform()->localPosition().y, 0.0f);
  engine->Step(20);
  EXPECT_EQ(slide->contentRect->transform()->localPosition(), engine::Vector3(0.0f));
}

TEST_F(PagerTest, TriggerListenersForwardPointerEventsToPlainCallbacks) {
  GameObject* go = Make(PagerTemplate(), "Pad");
  // With the scroll component off, the pad's pointer events are left to the listener alone.
  go->GetComponent<ScrollRectBase>()->SetEnabled(false);
  auto* l = EventTriggerListener::Get(go);
  EXPECT_EQ(EventTriggerListener::Get(go), l);
  std::vector<std::string> calls;
  Vector2 dragged(0.0f);
  l->onDown = [&](GameObject* o) { calls.push_back("down " + o->name()); };
  l->onUp = [&](GameObject*) { calls.push_back("up"); };
  l->onClick = [&](GameObject*) { calls.push_back("click"); };
  l->onDrag = [&](GameObject*, Vector2 d) { dragged += d; };
  // The path uses the name from the template, Pager, not the "Pad" passed to Make, and the down
  // callback reports that same name.
  EXPECT_TRUE(engine::ui::PressPath("Canvas/Pager"));
  EXPECT_EQ(calls, (std::vector<std::string>{"down Pager", "up", "click"}));
  DragBy({640, 360}, {-5, 0}, 10);
  // Ten moves of -5 add up to -50. The looser bound allows for movement before the drag starts.
  EXPECT_LT(dragged.x, -30.0f);
}

}  // namespace
