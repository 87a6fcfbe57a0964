#pragma once
// A scroll view with callbacks and an optional paged mode: one cell a page, a glide to the page
// under the view when a slow drag ends (the nearest one), a fling to the next unlocked page in
// the drag's direction when a fast one ends, pages that can be locked, and a glide to an anchored
// position. The scrolling itself is the engine's scroll view, kept on a child of this object that
// lies off the pointer's path ("[scroll]"), so every drag reaches this component first and only
// goes on to the scroll view when this one lets it (an enclosing MainUIScrollRectInsideCtrl may
// also hand drags to it directly).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

class ScrollRectBase : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler,
                       public engine::IPointerClickHandler {
 public:
  using PointerCallback = std::function<void(engine::PointerEventData&)>;

  // The scroll view's own settings, handed to the engine's control.
  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::GameObject> viewport;  // this object when unset
  bool horizontal = true;
  bool vertical = false;

  PointerCallback BeginDrag, Drag, EndDrag;
  std::function<void()> OnClick;
  std::function<void(int)> EndDragItem;               // the page a drag ended on
  std::function<void(engine::Vector2)> ValueChanged;  // the scroll position
  float scrollpercent = 0;  // the last horizontal normalised position reported
  bool UseWhole = false;    // paged mode
  bool _usegrag = true;
  bool DragDisableForce = false;
  bool bUseScrollEvent = true;
  float SpeedCritical = 20;  // the drag delta from which a drag's end flings
  float Whole_PerOne = 0;    // page width
  int Whole_Count = 0;       // pages
  float AllWidth = 0;        // page width × (pages − 1)
  bool _dragging = false;
  bool _sendfinish = false;
  bool bUpdateEnd = false;
  float speed = 0;
  int currentPage = 0;
  float scrollendpos = 0;  // target normalised position
  std::function<void()> mPageAniFinish;
  std::vector<bool> mLocks;  // per page: locked
  bool bGotoStart = false;
  float mGotoValue = 0, mGotoTemp = 0;

  bool UseDrag() const { return _usegrag; }
  void SetUseDrag(bool value) { _usegrag = value; }
  bool bDragging() const { return _dragging; }
  bool bSendFinish() const { return _sendfinish; }

  // The engine's scroll view this one drives.
  engine::ScrollRect* scroll();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnBeginDragInternal(engine::PointerEventData& e);
  void OnDragInternal(engine::PointerEventData& e);
  void OnEndDragInternal(engine::PointerEventData& e);

  void OnValueChanged(engine::Vector2 position);
  void RemoveAllListeners();

  void SetWhole(const engine::GridLayoutGroup* grid, int count);
  void SetWhole(float pageSize, int count);
  void SetPage(int page, bool animate, std::function<void()> onFinish = {});
  int GetPage() const;
  void SetLocks(std::vector<bool> locks) { mLocks = std::move(locks); }
  int GetNextUnlock(int index, bool left) const;
  void Goto(float value, bool playanimation);
  void UpdateScrollEndPos();
  void OnEndDragWhole();

  static const engine::FieldTable& Schema();

 private:
  bool AcceptsDrags() const { return bUseScrollEvent && !DragDisableForce && UseDrag(); }
  // The normalised position along the paging axis.
  float PagePosition();
  void SetPagePosition(float value);
  float PageTarget(int page) const;
  engine::Ref<engine::ScrollRect> scroll_;
  engine::UiScopedConnection valueChanged_;
};
