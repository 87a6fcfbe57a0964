#pragma once
// Sits on an inner scroll view inside an outer pager and lets one drag move only one of them: the
// first movement of a drag decides (sideways goes to the pager, up or down to the inner view, the
// other way round when the inner view scrolls sideways), and that one alone gets the whole drag.
// The view base hands it the outer pager (BaseView::SetScrollRecBase); without one it does nothing
// and the inner view takes its drags itself.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "framework/IInterface/IScrollPager.h"
#include "framework/Widgets/ScrollRectBase.h"

class MainUIScrollRectInsideCtrl : public engine::Component,
                                   public Framework::IInterface::IScrollPager,
                                   public engine::IBeginDragHandler,
                                   public engine::IDragHandler,
                                   public engine::IEndDragHandler,
                                   public engine::IPointerClickHandler {
 public:
  engine::Ref<ScrollRectBase> anotherScrollRect;  // the outer pager
  bool thisIsUpAndDown = true;                    // this view scrolls vertically
  std::function<void()> Event_OnClick;
  engine::Ref<ScrollRectBase> thisScrollRect;
  bool bFirstDrag = true;

  void SetAnotherScrollRect(engine::Component* scroll) override;
  void Awake() override;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;

  // Who has the current drag; null between drags.
  ScrollRectBase* dragTaker() const { return taker_.get(); }

  static const engine::FieldTable& Schema();

 private:
  engine::PointerEventData begin_;
  engine::Ref<ScrollRectBase> taker_;
};
