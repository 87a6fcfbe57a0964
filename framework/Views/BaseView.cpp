/*
 * Passes an inner scroll view to the outer pager; an unset or non-pager reference is ignored.
 */
#include "framework/Views/BaseView.h"

#include "framework/IInterface/IScrollPager.h"

void BaseView::SetScrollRecBase(engine::Component* scroll) {
  if (auto* pager = dynamic_cast<Framework::IInterface::IScrollPager*>(m_MainUIScroll.get()))
    pager->SetAnotherScrollRect(scroll);
}
