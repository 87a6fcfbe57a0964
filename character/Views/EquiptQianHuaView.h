#pragma once
// The enhancement tab of the character screen ("EquiptQianHuaView"): a slot's enhancement level,
// which adds the slot's enhancement row to the fight unit whatever is worn there. The selected
// slot's base attribute rows show their current and next values. The tutorial's enhancement step
// points at the several-levels button and ends with that purchase.
#include "character/Views/EquiptLevelTab.h"
#include "framework/Manager/ViewKey.h"

class EquiptQianHuaView : public EquiptLevelTab {
 public:
  static constexpr Framework::Manager::ViewKey Key{"EquiptQianHuaView", "main", Framework::Manager::UIRootLayer::Content};
  static constexpr int kTutorialStep = 33;
  static constexpr const char* kTutorialText = "强化装备很重要，有灵玉时就来强化装备！";
  static constexpr float kTutorialDelay = 0.8f;

  EquiptQianHuaView();

  std::vector<engine::Ref<engine::Button>> m_btnList;  // [0] one level, [1] several levels
  engine::Ref<engine::Text> m_leaveTxt;
  engine::Ref<engine::Text> m_patTxt;
  engine::Ref<engine::Text> m_qianghua_1;
  engine::Ref<engine::Text> m_qianghua_10;
  engine::Ref<engine::Text> m_qianghuaTxt;
  engine::Ref<engine::Text> m_qianghuaMaxLevelTxt_1;
  engine::Ref<engine::Text> m_qianghuaMaxLevelTxt_10;
  engine::Ref<engine::GameObject> m_poolTransform;
  engine::Ref<engine::GameObject> m_propertyItem;
  engine::Ref<Game::Scripts::Game::UIViews::PlayerEquipment> m_playerEquipment;

  void OnClickQianghua_1() { BuyOne(); }
  void OnClickQianghua_10() { BuyMany(); }

  void Awake() override;

  static const engine::FieldTable& Schema();

 protected:
  void FillRows() override;
  void SetItemInfo() override;
  void OnBought(bool many) override;
  void AfterInit() override;
  void AdjustList(engine::GameObject* content) override;

 private:
  void AdvanceTutorial();
  bool started_ = false;
};
