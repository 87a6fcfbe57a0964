#pragma once
// A reward cell: an item cell with the item's name and an amount. The amount is kept as a number
// beside its label, so a tap hands the tip the real count even when the label abbreviates it.
#include <cstdint>

#include "screens/Items/ItemIcon.h"

namespace Game::Scripts::Game::UIViews {

class DropItem : public ItemIcon {
 public:
  engine::Ref<engine::Text> m_valueTxt;  // the amount
  engine::Ref<engine::Text> m_nameTxt;   // the item's name; may be absent

  // The item with its name and no amount.
  void UpdateItem(const CsvItem* csvItem) override;
  // Shows an amount (abbreviated in 万 and 亿 from 100000 on) and keeps it for the tip.
  void SetItemValue(int64_t amount);
  int64_t itemValue() const { return m_itemValue; }
  // As an item cell's tap, with the amount shown handed to the tip (0 when none is shown).
  void OnClickBtn() override;

  static const engine::FieldTable& Schema();

 private:
  int64_t m_itemValue = 0;
};

}  // namespace Game::Scripts::Game::UIViews
