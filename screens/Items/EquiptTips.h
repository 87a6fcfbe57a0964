#pragma once
// The item tip ("EquiptTips", Load layer): created by the view manager on the first item tip and
// driven by the tips broker from then on. Any item shows in one panel with its name in its
// quality colour, its kind, level, combat power, attributes and description; an equipment item from the bag
// shows below the item worn in its slot, with the power difference and an equip button. The
// broker opens it by the key it declares.
#include <optional>
#include <string>

#include "data/DataConfig/CsvRows.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Manager/TipsManager.h"
#include "screens/Items/ItemTipsBase.h"

namespace Game::Scripts::Game::UIViews {

class EquiptTips : public ItemTipsBase {
 public:
  static constexpr Framework::Manager::ViewKey Key = Framework::Manager::TipsManager::kItemTipsView;

  engine::Ref<engine::GameObject> m_itemPanel;
  engine::Ref<engine::Text> m_itemName;
  engine::Ref<engine::Text> m_itemInfo;
  engine::Ref<engine::Text> m_itemProps;
  engine::Ref<engine::Text> m_itemDesc;
  engine::Ref<engine::Text> m_itemCompare;
  engine::Ref<engine::Button> m_equipBtn;
  engine::Ref<engine::GameObject> m_wornPanel;
  engine::Ref<engine::Text> m_wornName;
  engine::Ref<engine::Text> m_wornInfo;
  engine::Ref<engine::Text> m_wornProps;
  engine::Ref<engine::Text> m_wornDesc;

  void Awake() override;
  // Puts the shown bag item on: "TipsEquiptItem" with a copy of it, then "HideTips".
  void OnClickEquip();

  const CsvItem* shownItem() const { return shown_ ? &*shown_ : nullptr; }
  // "类型：武器　等级：3" and so on; the count when given.
  static std::string InfoText(const CsvItem& item, int count);
  // The item's attributes above 0, one "物理攻击 +9" a line, base ones first, at most four.
  static std::string PropsText(const CsvItem& item);

  static const engine::FieldTable& Schema();

 protected:
  void Fill(const TipsItemInfo& tip) override;

 private:
  std::optional<CsvItem> shown_;
};

}  // namespace Game::Scripts::Game::UIViews
