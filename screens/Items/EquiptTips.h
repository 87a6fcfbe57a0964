#pragma once
// The item tip ("EquiptTips", Load layer): created by the view manager on the first item tip and
// driven by the tips broker from then on. Two panels side by side: the tapped item and the item
// worn in its slot. An equipment item from the bag is compared with the worn one row by row and
// offers its wear button; both panels are then made equally tall. Anything else shows alone in
// the first panel. The broker opens it by the key it declares.
#include "engine/core/Object.h"
#include "framework/Manager/TipsManager.h"
#include "screens/Items/ItemTips.h"
#include "screens/Items/ItemTipsBase.h"

namespace Game::Scripts::Game::UIViews {

class EquiptTips : public ItemTipsBase {
 public:
  static constexpr Framework::Manager::ViewKey Key = Framework::Manager::TipsManager::kItemTipsView;

  engine::Ref<ItemTips> m_itemTips;    // the tapped item
  engine::Ref<ItemTips> m_equiptTips;  // the item worn in its slot
  bool m_isInit = false;

  // Assigns the panels' roles.
  void Init();
  // The item the wear button would put on; null when the first panel is hidden.
  const CsvItem* shownItem() const;

  static const engine::FieldTable& Schema();

 protected:
  void Fill(const TipsItemInfo& tip) override;
};

}  // namespace Game::Scripts::Game::UIViews
