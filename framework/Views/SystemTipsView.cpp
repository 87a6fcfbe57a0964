/*
 * Animates one tip in two independent parts: showTips sets the text and opens it by scaling, while
 * moveEffect fades it, lifts it and ends its life.
 */
#include "framework/Views/SystemTipsView.h"

#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/Utilities/Utility.h"

const engine::FieldTable& SystemTipsView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<SystemTipsView>()
                                              .Field("imageBack", &SystemTipsView::imageBack)
                                              .Field("textTips", &SystemTipsView::textTips)
                                              .Field("m_default", &SystemTipsView::m_default)
                                              .Field("m_move", &SystemTipsView::m_move);
  return table;
}

void SystemTipsView::showTips(const std::string& text) {
  if (auto* label = textTips.get()) label->SetText(text);
  // Starts from the flat scale each time, so a repeated call opens the tip again.
  transform()->SetLocalScale(m_default);
  engine::tw::Scale(transform(), m_move, 0.1f);
}

void SystemTipsView::moveEffect() {
  Framework::Utilities::Utility::DialogAlpha(gameObject());
  // The target is fixed at the call: a tip at local y 40 ends at 190, even though the rise starts
  // 2 seconds later.
  engine::Vector3 up = transform()->localPosition() + engine::Vector3(0.0f, 150.0f, 0.0f);
  engine::GameObject* self = gameObject();
  // Holds a Ref because the object may be gone before the 3 seconds are over.
  engine::tw::MoveLocal(transform(), up, 1.0f).SetDelay(2.0f).OnComplete([ref = engine::Ref<engine::GameObject>(self)] {
    if (ref) engine::Destroy(ref.get());
  });
}
