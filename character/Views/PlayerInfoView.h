#pragma once
// The player's profile ("PlayerInfoView", Load layer, opened by the top bar's head button): the
// name, level, power and chapter, sixteen lifetime counters, and two panels of its own: the
// settings (music and sound volume, the vibration switch) and the nickname change.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

class PlayerInfoView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"PlayerInfoView", "main", Framework::Manager::UIRootLayer::Load};
  static constexpr size_t kCounters = 16;
  static constexpr int kMaxNickUnits = 6;
  // The damage total is shown as an amount, whose last form ends here.
  static constexpr int64_t kAmountCap = 2'099'999'999;
  static constexpr const char* kEmptyNickTip = "昵称不能为空";
  static constexpr const char* kLongNickTip = "昵称不能超过6个字";
  static constexpr const char* kNickDoneTip = "修改昵称成功";
  static constexpr const char* kShockOff = "关";
  static constexpr const char* kShockOn = "开";
  // Entries of basicInfoTextList.
  enum BasicLine : size_t { kName = 0, kLevel = 1, kPower = 2, kChapter = 3, kShockLabel = 6 };

  engine::Ref<engine::Button> closePlayerInfoView;
  engine::Ref<engine::Button> settingBtn;
  engine::Ref<engine::Button> closeSettingBtn;
  engine::Ref<engine::Button> upNickBtn;
  engine::Ref<engine::Button> xiuGaiNick;
  engine::Ref<engine::Button> closeUpNickBtn;
  engine::Ref<engine::Slider> musicBtn;
  engine::Ref<engine::Slider> soundBtn;
  engine::Ref<engine::Button> shockBtn;
  engine::Ref<engine::GameObject> playerInfoBg;
  engine::Ref<engine::GameObject> basicInfo;
  engine::Ref<engine::GameObject> settingBg;
  engine::Ref<engine::GameObject> upNickBg;
  std::vector<engine::Ref<engine::Text>> achievementTextS;
  engine::Ref<engine::InputField> newNick;
  std::vector<engine::Ref<engine::Text>> basicInfoTextList;

  void Show() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;

  void ShowBasic();
  void ShowAchievements();
  void OnMusic();
  void OnSound();
  void SettingUI();
  void CloseSettingUI();
  void ShowSettingUI();
  void OnShock();
  void UpNick();
  void CloseUpNick();
  void XiuGaiNick();
  void CloseSignIn();

  // The length of a UTF-8 text in UTF-16 units: a character beyond the basic plane counts two.
  static size_t Utf16Length(std::string_view utf8);
  // Counter 1: the lifetime damage total as an amount, clamped to the amount text's range.
  static std::string DamageText(int64_t total);
  static const char* ShockLabel(bool isShock) { return isShock ? kShockOff : kShockOn; }

  void Awake() override;
  void OnDestroy() override;
  static const engine::FieldTable& Schema();

 private:
  engine::Text* Line(size_t i) const;
  engine::Text* Counter(size_t i) const;
  static void Click();

  std::vector<engine::UiConnection> buttons_;
  std::vector<engine::UiConnection> sliders_;
};
