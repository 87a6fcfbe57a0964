#pragma once
// The refining tab of the character screen ("EquiptJingLianView"): a second per-slot level whose
// rows raise the slot's additional attributes, only those its re-roll flags switch on. One row per
// switched-on attribute shows its current and next value; a first-visit tip explains refining
// until the player has refined once.
#include <string>

#include "character/Views/EquiptLevelTab.h"
#include "framework/Manager/ViewKey.h"

class EquiptJingLianView : public EquiptLevelTab {
 public:
  static constexpr Framework::Manager::ViewKey Key{"EquiptJingLianView", "main", Framework::Manager::UIRootLayer::Content};

  EquiptJingLianView();

  std::vector<engine::Ref<engine::Button>> m_btnList;  // [0] one level, [1] several levels
  engine::Ref<engine::Text> m_leaveTxt;
  engine::Ref<engine::Text> m_patTxt;
  engine::Ref<engine::Text> m_jinglian;
  engine::Ref<engine::Text> m_jinglian_10;
  engine::Ref<engine::Text> m_jinglianMaxLevelTxt;
  engine::Ref<engine::Text> m_jinglianMaxLevelTxt_10;
  engine::Ref<engine::GameObject> tips;
  engine::Ref<engine::Text> tips_txt;
  engine::Ref<engine::GameObject> m_poolTransform;
  engine::Ref<engine::GameObject> m_propertyItem;
  engine::Ref<Game::Scripts::Game::UIViews::PlayerEquipment> m_playerEquipment;

  void OnClickJinLian() { BuyOne(); }
  void OnClickJinLian_10() { BuyMany(); }

  void Awake() override;

  static const engine::FieldTable& Schema();

 protected:
  void FillRows() override;
  void SetItemInfo() override;
  void OnBought(bool many) override;
  void AfterInit() override;
  void AdjustList(engine::GameObject* content) override;
};
