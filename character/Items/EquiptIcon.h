#pragma once
// The cell of a worn item: an item cell with a small badge (a level "Lv" + n, or a plain number),
// a selection frame and, for an empty slot, the slot's placeholder picture. `EquiptCompIcon` is the
// same cell in the equipment tabs' paper dolls, where a tap selects the slot instead of opening
// the item tip.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/Items/ItemIcon.h"

namespace Game::Scripts::Game::UIViews {

class EquiptIcon : public ItemIcon {
 public:
  engine::Ref<engine::Text> m_itemLeave;  // the badge
  // The selection frame; when the template leaves it unset, the child "selectBg" serves.
  engine::Ref<engine::Image> m_selectImg;
  bool m_isShow = false;

  // The placeholder sprite of an empty slot of an item type (10 to 15); "" for any other type.
  static std::string DefaultSprite(int itemType);

  int itemType() const { return itemType_; }
  void SetItemType(int type) { itemType_ = type; }

  // Hides the badge, then fills the cell as an item cell does.
  void UpdateItem(const CsvItem* csvItem) override;
  // Badge "Lv" + level; hidden at 0.
  void SetItemLeave(unsigned level);
  // Badge of a plain number; hidden at 0 or less.
  void SetItemNum(int num);
  void SetSelectBg(bool show);
  // An empty cell showing the slot's placeholder.
  void ShowDefaultItem(int itemType);
  // The click sound, then the item tip of the cell's item.
  void OnClickBtn() override;

  void OnEnable() override;

  static const engine::FieldTable& Schema();

 private:
  void ShowBadge(const std::string& text, bool shown);
  int itemType_ = 0;
};

class EquiptCompIcon : public EquiptIcon {
 public:
  // The click sound, then "Player_ClickEquiptCompItem" with the cell's item.
  void OnClickBtn() override;

  static const engine::FieldTable& Schema();
};

}  // namespace Game::Scripts::Game::UIViews
