/*
 * Adds a name and an amount to the item cell and passes the amount on to the tip. UpdateItem must
 * run before SetItemValue, because it zeroes the amount and blanks its label, which also keeps a
 * reused cell from showing an old count.
 */
#include "screens/Items/DropItem.h"

#include <algorithm>
#include <limits>

#include "engine/template/FieldTable.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/Utilities.h"
#include "screens/Events.h"

namespace Game::Scripts::Game::UIViews {

const engine::FieldTable& DropItem::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<DropItem>()
                                              .Include(ItemIcon::Schema())
                                              .Field("m_valueTxt", &DropItem::m_valueTxt)
                                              .Field("m_nameTxt", &DropItem::m_nameTxt);
  return table;
}

void DropItem::UpdateItem(const CsvItem* csvItem) {
  ItemIcon::UpdateItem(csvItem);
  // A null row leaves the previous name in the label, though the amount is still cleared.
  if (csvItem)
    if (auto* name = m_nameTxt.get()) name->SetText(csvItem->itemName);
  m_itemValue = 0;
  if (auto* value = m_valueTxt.get()) value->SetText("");
}

void DropItem::SetItemValue(int64_t amount) {
  m_itemValue = amount;
  if (auto* value = m_valueTxt.get()) value->SetText(Framework::Utilities::Utilities::FormatMoneyCount(amount));
}

void DropItem::OnClickBtn() {
  if (!m_csvItem) return;
  if (auto* sound = Framework::Manager::SoundManager::Instance()) sound->PlayClickSound();
  auto& payload = TipPayload();
  // The tip takes an int, so the amount is clamped, not cut: 3000000000 arrives as 2147483647 and
  // a negative amount as 0.
  payload.mItemNum = static_cast<int>(std::clamp<int64_t>(m_itemValue, 0, std::numeric_limits<int>::max()));
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::ShowItemTips, _tipsItemInfo);
}

}  // namespace Game::Scripts::Game::UIViews
