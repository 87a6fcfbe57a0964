/*
 * Checks a tip request, has the derived view fill its panels and switches visibility through the
 * scale and showing_ together.
 */
#include "screens/Items/ItemTipsBase.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "framework/Utilities/Logger.h"
#include "screens/Items/TipsItemInfo.h"

namespace Game::Scripts::Game::UIViews {

const engine::FieldTable& ItemTipsBase::Schema() {
  static const engine::FieldTable table =
      engine::FieldTable::Of<ItemTipsBase>().Field("m_closeBtn", &ItemTipsBase::m_closeBtn);
  return table;
}

void ItemTipsBase::Awake() {
  if (auto* b = m_closeBtn.get()) b->onClick.AddListener(this, &ItemTipsBase::OnHideTips);
  // Starts the view hidden, whatever scale its template has.
  OnHideTips();
}

void ItemTipsBase::ShowTips(const Framework::Manager::TipsItemArgs& info) {
  // The broker passes the base type; a null result means another kind of payload, which is
  // rejected.
  const auto* tip = dynamic_cast<const TipsItemInfo*>(&info);
  if (!tip || !tip->mCsvItem) {
    Framework::Utilities::Logger::Error(TypeName() + ": the tip names no item row");
    return;
  }
  // Filled before scaling up, so the former item does not appear first.
  Fill(*tip);
  transform()->SetLocalScale(engine::Vector3(1.0f));
  showing_ = true;
}

void ItemTipsBase::OnHideTips() {
  transform()->SetLocalScale(engine::Vector3(0.0f));
  showing_ = false;
}

}  // namespace Game::Scripts::Game::UIViews
