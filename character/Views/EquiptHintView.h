#pragma once
// The new-equipment hint ("EquiptHintView", Load layer): a small pop-up with the tip of a piece
// better than the one worn in its slot and a button "立即装备" that counts down from 6 seconds;
// the tap or the end of the countdown wears it, and the next suggestion of the battle
// coordinator's queue follows, or the pop-up closes. Leaving a battle of stage group 4 or below
// wears every pending suggestion at once.
#include <optional>

#include "data/DataConfig/CsvRows.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Views/BaseView.h"
#include "battle/Manager/GameModule.h"
#include "screens/Items/ItemTips.h"

class EquiptHintView : public BaseView {
 public:
  using CsvItem = Framework::DataConfig::CsvItem;
  static constexpr Framework::Manager::ViewKey Key = Game::Scripts::Game::Manager::GameModule::kEquiptHintView;
  static constexpr int kCountdown = 6;
  static constexpr int kLastEarlyGroup = Game::Scripts::Game::Manager::GameModule::kLastEarlyGroup;
  static constexpr float kButtonStrip = 160;  // added below the tip for the button

  engine::Ref<engine::Button> m_equiptBtn;
  engine::Ref<engine::Text> m_equiptTxt;
  engine::Ref<Game::Scripts::Game::UIViews::ItemTips> m_itemtips;

  // "立即装备(n)" while seconds are left, "立即装备" at 0.
  static std::string Label(int secondsLeft);

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void InitItem();
  void ResetItem();
  void OnClickBtn();
  void OnExitGame();

  bool isShowing() const { return _isShow; }
  const CsvItem* item() const { return _item ? &*_item : nullptr; }
  int secondsLeft() const { return _allTime; }

  void OnDestroy() override;

  static const engine::FieldTable& Schema();

 private:
  engine::Routine OnCountDown();
  void StopCountdown();

  int _allTime = 0;
  Game::Scripts::Game::Manager::GameModule* _gameModule = nullptr;
  bool _isShow = false;
  std::optional<CsvItem> _item;
  engine::RoutineHandle _countdownRoutine;
  bool subscribed_ = false;
  bool shown_ = false;
  engine::UiConnection equipt_;
};
