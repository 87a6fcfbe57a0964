#pragma once
// The lobby's top bar: the player's name, combat power and three currencies (cultivation, jade,
// stamina), the countdown to the next stamina point while stamina is below its cap, a head button
// (profile) and a plus button (stamina by video). Builds with the developer tools add a hidden
// console entrance on the combat power (m_consoleBtn; unset in other builds).
#include "data/DataConfig/CsvRows.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/UIManager.h"
#include "framework/Views/BaseView.h"

class MainTopView : public BaseView {
 public:
  // The view manager keeps this bar and declares its key.
  static constexpr Framework::Manager::ViewKey Key = Framework::Manager::UIManager::kMainTopView;

  engine::Ref<engine::Button> m_playerHeadImg;
  engine::Ref<engine::Text> m_playerPower;
  engine::Ref<engine::Text> m_playerXiuwei;
  engine::Ref<engine::Text> m_playerBaoshi;
  engine::Ref<engine::Text> m_playerTili;
  engine::Ref<engine::Text> m_powerTimer;
  engine::Ref<engine::Button> m_addBtn;
  engine::Ref<engine::Image> m_magic;
  engine::Ref<engine::Image> m_jade;
  engine::Ref<engine::Image> m_tili;
  engine::Ref<engine::Button> m_consoleBtn;

  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override;
  void Hide() override;
  bool IsShow() override { return shown_; }

  void UpdateUI();
  void OnUpdatePower();
  void PlayerDataChange() { UpdateUI(); }
  void ShowPlayerInfoView();
  void OnClickAdd();
  void OnclickBtn();

  bool isHideTime() const { return isHideTime_; }

  void Start() override;
  void OnEnable() override { OnUpdatePower(); }
  void LateUpdate() override;

  static const engine::FieldTable& Schema();

 private:
  engine::Text* NameText();

  engine::Ref<engine::Text> m_playerName;  // found once under the child "m_playerNameTxt"
  const Framework::DataConfig::CsvCoef* _coef = nullptr;
  bool isHideTime_ = false;
  bool shown_ = false;
  engine::UiConnection headConnection_;
  engine::UiConnection addConnection_;
  engine::UiConnection consoleConnection_;
};
