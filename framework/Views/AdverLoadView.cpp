/*
 * Turns the spinner a step each update, and on showing asks the advertisement manager whether a
 * request still waits.
 */
#include "framework/Views/AdverLoadView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "framework/Advertisement/AdvertisementManager.h"

const engine::FieldTable& AdverLoadView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<AdverLoadView>().Field("m_loadImg", &AdverLoadView::m_loadImg);
  return table;
}

void AdverLoadView::Init() {
  BaseView::Init();
  // Last among its siblings: drawn in front of the layer's other views.
  gameObject()->SetAsLastSibling();
}

void AdverLoadView::Spin() {
  m_v3.z -= 3.0f;
  // Keeps the angle within one turn: 120 steps of 3 degrees reach -360, which wraps to 0.
  if (m_v3.z <= -360.0f) m_v3.z += 360.0f;
  if (auto* img = m_loadImg.get()) img->gameObject()->transform()->SetLocalEulerAngles(m_v3);
}

void AdverLoadView::Show() {
  BaseView::Show();
  using namespace Framework::Manager;
  auto* ads = AdvertisementManager::Instance();
  // Without a manager the view stays open.
  if (!ads || ads->HasPendingRequest()) return;
  CloseView(Key);
}
