#pragma once
// A decomposition cell: an item cell whose tap selects or deselects its bag item for
// decomposition (the selection mark) instead of opening the item tip. The selection is the bag
// entry's own flag, saved with the bag.
#include "data/DataConfig/CsvRows.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "screens/Items/ItemIcon.h"

namespace Game::Scripts::Game::UIViews {

class FenjieIcon : public ItemIcon {
 public:
  engine::Ref<engine::Image> m_clickBg;  // the selection mark

  // Shows a bag entry (null: an empty cell, its mark hidden). The entry must outlive the cell's
  // use of it: the page refills every cell whenever the bag changes.
  void SetBagItem(CsvItem* item);
  void UpdateItem(const CsvItem* csvItem) override;
  // Sets the item's selection (when the cell has one) and shows or hides the mark.
  void SetClickBg(bool show);
  // The mark follows the item's selection; hidden for an empty cell.
  void SetItemIson();
  // With an item: the click sound, the selection flipped and "EquiptChangeSelect".
  void OnClickBtn() override;

  CsvItem* bagItem() const { return bagItem_; }
  bool markShown() const;

  static const engine::FieldTable& Schema();

 private:
  CsvItem* bagItem_ = nullptr;
};

}  // namespace Game::Scripts::Game::UIViews
