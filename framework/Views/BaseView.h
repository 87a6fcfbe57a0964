#pragma once
// Base of every view. The view manager calls Load, Init, SubscribeEvents, Show when it shows the
// view and UnSubscribeEvents, Hide when it closes it; the base versions do nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/IInterface/IBaseView.h"

class BaseView : public engine::Component, public Framework::IInterface::IBaseView {
 public:
  // The outer pager (an IScrollPager component) an inner list hands its drags to; may be unset.
  engine::Ref<engine::Component> m_MainUIScroll;

  // Hands the given scroll view to the outer pager, when the view has one.
  virtual void SetScrollRecBase(engine::Component* scroll);
  void Hide() override {}
  void Init() override {}
  virtual bool IsShow() { return false; }
  void Load() override {}
  void Show() override {}
  void SubscribeEvents() override {}
  void UnSubscribeEvents() override {}
};
