/*
 * Passes drags on to an engine scroll view and, in paged mode, glides to a page once a drag ends.
 * SetWhole must set the page size and count before SetPage or a drag can aim anywhere but the
 * start. A drag's end or SetPage stores the target in scrollendpos, and Update moves towards it
 * until _sendfinish is set. Goto runs a second glide of its own, in anchored units instead of
 * normalised ones.
 */
#include "framework/Widgets/ScrollRectBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"
#include "engine/time/Time.h"

using engine::Vector2;

namespace {
constexpr float kPageSnapDistance = 2.0f;  // content units
constexpr float kPageGlideRate = 7.0f;     // per second, as a lerp factor
// Applied per frame without the frame time, so the Goto glide runs faster at a higher frame rate.
constexpr float kGotoStep = 0.2f;          // part of the way per frame
constexpr float kGotoStopDistance = 3.0f;
}  // namespace

const engine::FieldTable& ScrollRectBase::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<ScrollRectBase>()
                                              .Field("content", &ScrollRectBase::content)
                                              .Field("viewport", &ScrollRectBase::viewport)
                                              .Field("horizontal", &ScrollRectBase::horizontal)
                                              .Field("vertical", &ScrollRectBase::vertical)
                                              .Field("UseWhole", &ScrollRectBase::UseWhole)
                                              .Field("DragDisableForce", &ScrollRectBase::DragDisableForce)
                                              .Field("bUseScrollEvent", &ScrollRectBase::bUseScrollEvent)
                                              .Field("SpeedCritical", &ScrollRectBase::SpeedCritical);
  return table;
}

// Creates the control on first use, so callers need not wait for Awake. The public settings are
// copied on every call, which is how a later change to content or direction reaches the control.
engine::ScrollRect* ScrollRectBase::scroll() {
  engine::ScrollRect* s = scroll_.get();
  if (!s) {
    // A child of its own, so the pointer never reaches the control but through this component.
    auto* driver = engine::GameObject::Create("[scroll]", gameObject(), true);
    s = driver->AddComponent<engine::ScrollRect>();
    scroll_ = s;
    valueChanged_ = s->onValueChanged.Connect([this](Vector2 p) { OnValueChanged(p); });
  }
  s->content = content;
  s->viewport = viewport.get() ? viewport : engine::Ref<engine::GameObject>(gameObject());
  s->horizontal = horizontal;
  s->vertical = vertical;
  return s;
}

void ScrollRectBase::Awake() { scroll(); }

void ScrollRectBase::OnDestroy() { valueChanged_.Disconnect(); }

// Cuts the link from the engine's control: ValueChanged is no longer called and scrollpercent,
// which GetPage reads, keeps its last value.
void ScrollRectBase::RemoveAllListeners() { valueChanged_.Disconnect(); }

void ScrollRectBase::OnValueChanged(Vector2 position) {
  scrollpercent = position.x;
  if (ValueChanged) ValueChanged(position);
}

void ScrollRectBase::OnBeginDrag(engine::PointerEventData& e) {
  if (AcceptsDrags()) OnBeginDragInternal(e);
}
void ScrollRectBase::OnDrag(engine::PointerEventData& e) {
  if (AcceptsDrags()) OnDragInternal(e);
}
void ScrollRectBase::OnEndDrag(engine::PointerEventData& e) {
  if (AcceptsDrags()) OnEndDragInternal(e);
}
void ScrollRectBase::OnPointerClick(engine::PointerEventData&) {
  if (OnClick) OnClick();
}

// The Internal methods skip AcceptsDrags, so a caller can drive this view while bUseScrollEvent is
// off.
void ScrollRectBase::OnBeginDragInternal(engine::PointerEventData& e) {
  scroll()->OnBeginDrag(e);
  if (UseWhole) {
    // Holds the glide in Update while the finger leads; clearing _sendfinish lets it run once the
    // drag has ended.
    _dragging = true;
    _sendfinish = false;
  }
  if (BeginDrag) BeginDrag(e);
}

void ScrollRectBase::OnDragInternal(engine::PointerEventData& e) {
  scroll()->OnDrag(e);
  // Overwritten by each movement, so a fling is judged by the last delta alone, not by the whole
  // drag.
  if (UseWhole) speed = e.delta.x;
  if (Drag) Drag(e);
}

void ScrollRectBase::OnEndDragInternal(engine::PointerEventData& e) {
  scroll()->OnEndDrag(e);
  if (UseWhole) OnEndDragWhole();
  if (EndDrag) EndDrag(e);
}

void ScrollRectBase::SetWhole(const engine::GridLayoutGroup* grid, int count) {
  if (!grid) return;
  SetWhole(horizontal ? grid->cellSize.x : grid->cellSize.y, count);
}

void ScrollRectBase::SetWhole(float pageSize, int count) {
  UseWhole = true;
  Whole_PerOne = pageSize;
  Whole_Count = count;
  // The distance from the first page to the last: 4 pages of 600 give 1800, and the content
  // becomes 1800 longer than the viewport.
  AllWidth = Whole_PerOne * static_cast<float>(count - 1);
  // The content stretches over the viewport and reaches one page further for every later page.
  if (auto* c = content.get(); c && c->rectTransform()) {
    auto* rt = c->rectTransform();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta(horizontal ? Vector2(std::max(0.0f, AllWidth), 0) : Vector2(0, std::max(0.0f, AllWidth)));
  }
}

float ScrollRectBase::PageTarget(int page) const {
  // One page (or none) has nowhere to scroll: its only position is the start.
  if (AllWidth <= 0) return 0;
  // With 4 pages of 600, page 2 lies at 1200 / 1800, about 0.67.
  return Whole_PerOne * static_cast<float>(page) / AllWidth;
}

float ScrollRectBase::PagePosition() {
  Vector2 p = scroll()->normalizedPosition();
  // The engine's vertical position is 1 at the top, so it is flipped to make 0 the first page on
  // both axes.
  return horizontal ? p.x : 1.0f - p.y;
}

void ScrollRectBase::SetPagePosition(float value) {
  engine::ScrollRect* s = scroll();
  // Vertical pages run from the top down.
  if (horizontal)
    s->SetHorizontalNormalizedPosition(value);
  else
    s->SetVerticalNormalizedPosition(1.0f - value);
}

// Without animation the position jumps at once and the glide flags stay as they are. onFinish is
// called by Update when a glide arrives, and it stays set until the next SetPage, so a glide after
// a later drag calls it too.
void ScrollRectBase::SetPage(int page, bool animate, std::function<void()> onFinish) {
  mPageAniFinish = std::move(onFinish);
  currentPage = page;
  scrollendpos = PageTarget(page);
  if (!animate) {
    SetPagePosition(scrollendpos);
    return;
  }
  _sendfinish = false;
  bUpdateEnd = false;
}

int ScrollRectBase::GetPage() const {
  if (Whole_Count <= 1) return 0;
  // The nearest page: pages sit at k / (count − 1) of the way.
  const int page = static_cast<int>(std::lround(scrollpercent * static_cast<float>(Whole_Count - 1)));
  return std::clamp(page, 0, Whole_Count - 1);
}

// Walks from the index in one direction and skips locked pages: with only page 1 of three locked,
// going right from 0 gives 2. If no open page is left that way, the index itself comes back.
// Without locks the result may lie outside the pages, so the caller has to clamp it.
int ScrollRectBase::GetNextUnlock(int index, bool left) const {
  const int step = left ? -1 : 1;
  if (mLocks.empty()) return index + step;
  for (int i = index + step; i >= 0 && i < static_cast<int>(mLocks.size()); i += step)
    if (!mLocks[static_cast<size_t>(i)]) return i;
  return index;
}

void ScrollRectBase::UpdateScrollEndPos() { scrollendpos = PageTarget(currentPage); }

void ScrollRectBase::OnEndDragWhole() {
  // With SpeedCritical at 20, a last delta of 25 on page 2 goes to page 1 and -25 to page 3, if
  // those are unlocked.
  if (std::fabs(speed) >= SpeedCritical) {
    // A drag to the right shows the previous page.
    currentPage = std::clamp(GetNextUnlock(currentPage, speed > 0), 0, std::max(0, Whole_Count - 1));
  } else {
    const int under = GetPage();
    // A page beyond the end of a non-empty lock list counts as locked. On a locked page the
    // current one is kept, and the view glides back to it.
    const bool locked = !mLocks.empty() && (under >= static_cast<int>(mLocks.size()) || mLocks[static_cast<size_t>(under)]);
    if (!locked) currentPage = under;
  }
  _dragging = false;
  // Left true from an earlier glide, this would make Update finish the new one after a single
  // step.
  bUpdateEnd = false;
  speed = 0;
  scrollendpos = PageTarget(currentPage);
  if (EndDragItem) EndDragItem(currentPage);
}

void ScrollRectBase::Goto(float value, bool playanimation) {
  auto* c = content.get();
  auto* rt = c ? c->rectTransform() : nullptr;
  if (!rt) return;
  if (!playanimation) {
    Vector2 p = rt->anchoredPosition();
    (horizontal ? p.x : p.y) = value;
    rt->SetAnchoredPosition(p);
    // A jump also cancels a glide in progress, which would otherwise pull the content away again
    // on the next Update.
    bGotoStart = false;
    return;
  }
  mGotoValue = value;
  mGotoTemp = horizontal ? rt->anchoredPosition().x : rt->anchoredPosition().y;
  bGotoStart = true;
}

void ScrollRectBase::Update() {
  if (UseWhole && !_dragging && !_sendfinish) {
    float pos = PagePosition();
    // Covers a share of the remaining way, about 12% per frame at 60 frames a second. The cap at 1
    // keeps a long frame from overshooting the page.
    pos += (scrollendpos - pos) * std::min(1.0f, engine::Time::deltaTime() * kPageGlideRate);
    float contentSize = 0;
    if (auto* c = content.get(); c && c->rectTransform())
      contentSize = horizontal ? c->rectTransform()->rect().width : c->rectTransform()->rect().height;
    // The normalised gap is turned into a length so that the snap distance does not depend on the
    // page count: on content of 2400, a gap of 0.0008 is 1.92 and snaps.
    if (std::fabs(pos - scrollendpos) * contentSize < kPageSnapDistance) {
      pos = scrollendpos;
      bUpdateEnd = true;
    }
    SetPagePosition(pos);
    if (bUpdateEnd) {
      // Set before the callback, so bSendFinish is already true inside it.
      _sendfinish = true;
      if (mPageAniFinish) mPageAniFinish();
    }
  }
  if (bGotoStart) {
    auto* c = content.get();
    auto* rt = c ? c->rectTransform() : nullptr;
    if (!rt) {
      bGotoStart = false;
      return;
    }
    // Tested before the step, so the last frame still moves: with 2.5 to go it advances 0.5 and
    // rests 2 short of the goal.
    const bool stop = std::fabs(mGotoValue - mGotoTemp) < kGotoStopDistance;
    mGotoTemp += (mGotoValue - mGotoTemp) * kGotoStep;
    Vector2 p = rt->anchoredPosition();
    (horizontal ? p.x : p.y) = mGotoTemp;
    rt->SetAnchoredPosition(p);
    if (stop) bGotoStart = false;
  }
}
