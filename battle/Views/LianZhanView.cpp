/*
 * Shows the combo count with a short scale punch and hides itself when the countdown bar runs out;
 * each hit refills the bar and restarts the countdown that Update drains.
 */
#include "battle/Views/LianZhanView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::Game::UIViews {

const engine::FieldTable& LianZhanView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<LianZhanView>()
                                              .Field("m_progressImg", &LianZhanView::m_progressImg)
                                              .Field("m_lianZhanTxt", &LianZhanView::m_lianZhanTxt);
  return table;
}

void LianZhanView::OnCurrentContinuousHurt(int hurt) {
  _isUpdate = true;
  _TickCount = engine::Time::TickCount64() + static_cast<int64_t>(m_cutTime);
  gameObject()->SetActive(true);
  // A hit during the last punch stops it, so the new one starts from the full punch scale.
  m_tweener.Kill();
  if (auto* txt = m_lianZhanTxt.get()) {
    txt->transform()->SetLocalScale(m_changeV3);
    m_tweener = engine::tw::Scale(txt->transform(), m_localV3, 0.2f).SetTarget(txt->gameObject());
    txt->SetText(std::to_string(hurt));
  }
  if (auto* bar = m_progressImg.get()) bar->SetFillAmount(1.0f);
  m_currentTime = m_maxTime;
}

void LianZhanView::Update() {
  if (!_isUpdate) return;
  if (_TickCount < engine::Time::TickCount64()) {
    // Advances from the due tick rather than from now, so a late frame's lag is made up on
    // following frames.
    _TickCount += static_cast<int64_t>(m_cutTime);
    m_currentTime -= m_cutTime;
  }
  // Step 60 brings 3000 to 0, drawn as an empty bar; step 61 gives -50 and hides the widget.
  if (m_currentTime > -1.0f) {
    if (auto* bar = m_progressImg.get()) bar->SetFillAmount(m_currentTime / m_maxTime);
  } else {
    _isUpdate = false;
    gameObject()->SetActive(false);
  }
}

}  // namespace Game::Scripts::Game::UIViews
