#include "framework/Views/SystemTipsView.h"

#include "engine/core/GameObject.h"
#include "engine/template/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/Utilities/Utility.h"

void SystemTipsView::Read(engine::Fields& f) {
  f.GetRef("imageBack", imageBack);
  f.GetRef("textTips", textTips);
  f.Get("m_default", m_default);
  f.Get("m_move", m_move);
}

void SystemTipsView::showTips(const std::string& text) {
  if (auto* label = textTips.get()) label->SetText(text);
  transform()->SetLocalScale(m_default);
  engine::tw::Scale(transform(), m_move, 0.1f);
}

void SystemTipsView::moveEffect() {
  Framework::Utilities::Utility::DialogAlpha(gameObject());
  engine::Vector3 up = transform()->localPosition() + engine::Vector3(0.0f, 150.0f, 0.0f);
  engine::GameObject* self = gameObject();
  engine::tw::MoveLocal(transform(), up, 1.0f).SetDelay(2.0f).OnComplete([ref = engine::Ref<engine::GameObject>(self)] {
    if (ref) engine::Destroy(ref.get());
  });
}
