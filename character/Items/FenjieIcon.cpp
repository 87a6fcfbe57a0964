/*
 * Lets a tap mark a bag entry for decomposition. The choice lives in the entry's isSelect flag,
 * not in the cell, so refilled cells can redraw it with SetItemIson.
 */
#include "character/Items/FenjieIcon.h"

#include "character/Events.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"

namespace Game::Scripts::Game::UIViews {

const engine::FieldTable& FenjieIcon::Schema() {
  static const engine::FieldTable table =
      engine::FieldTable::Of<FenjieIcon>().Include(ItemIcon::Schema()).Field("m_clickBg", &FenjieIcon::m_clickBg);
  return table;
}

void FenjieIcon::SetBagItem(CsvItem* item) {
  UpdateItem(item);
  // Set after UpdateItem, which clears bagItem_; the other order would leave the cell deaf to
  // taps.
  bagItem_ = item;
}

void FenjieIcon::UpdateItem(const CsvItem* csvItem) {
  bagItem_ = nullptr;
  if (!csvItem) Show(m_clickBg.get(), false);
  ItemIcon::UpdateItem(csvItem);
}

bool FenjieIcon::markShown() const { return m_clickBg && m_clickBg->gameObject()->activeSelf(); }

void FenjieIcon::SetClickBg(bool show) {
  if (bagItem_) bagItem_->isSelect = show;
  Show(m_clickBg.get(), show);
}

void FenjieIcon::SetItemIson() { Show(m_clickBg.get(), bagItem_ && bagItem_->isSelect); }

void FenjieIcon::OnClickBtn() {
  if (!bagItem_) return;
  Framework::Manager::SoundManager::Click();
  // The flag is flipped before the event goes out, so listeners count the new selection.
  SetClickBg(!bagItem_->isSelect);
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::EquiptChangeSelect);
}

}  // namespace Game::Scripts::Game::UIViews
