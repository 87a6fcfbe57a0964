#pragma once
// The battle screen of main-line levels ("MainGameView", Root layer): the level's place in its
// group, the enemies left, the pause button, the combo widget, the lead's manual skills with
// their cooldowns, a tap on the joystick area casting the lead's ready skill, and the kill-all
// banner half a second (game time) after the last kill.
#include <cstdint>
#include <vector>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Views/LianZhanView.h"
#include "battle/Views/SkillCountDownIcon.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "data/Define/LevelKind.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

namespace engine {
class FieldTable;
}

namespace Framework::DataConfig {
class CsvTower;
}

namespace Game::Scripts::Game::UIViews {

class MainGameView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key = Scripts::Define::LevelKind::kMainGameView;
  // The pause screen its pause button opens.
  static constexpr Framework::Manager::ViewKey kGamePauseView{"GamePauseView", "game",
                                                              Framework::Manager::UIRootLayer::Load};
  // A release closer than this to its press is a tap.
  static constexpr float kTapDistance = 10.0f;
  static constexpr float kKillAllDelay = 0.5f;

  engine::Ref<engine::Button> m_pauseBtn;
  engine::Ref<engine::Text> m_towerTxt;    // "3/5": the level's place in its group
  engine::Ref<engine::Text> m_mousterTxt;  // enemies left
  engine::Ref<engine::Toggle> m_autoWar;   // its container stays hidden
  engine::Ref<LianZhanView> m_lianZhan;
  // The lead's manual skills, its last four in slot order; buttons past the slots are hidden.
  std::vector<engine::Ref<SkillCountDownIcon>> skillIconList;

  void Start() override;
  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  bool IsShow() override { return shown_; }
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }

  void OnGameLoadComplete();
  void SetTowerNum();
  void SetMousterNum(int count);
  void OnChangedGameLevelValue(const EventArgs::TowerRowEventArgs& e);
  void OnEnemyDeadCountChanged(const EventArgs::EnemyDeadCountChangedEventArgs& e);
  void OnCurrentContinuousHurt(const EventArgs::CurrentContinuousHurtEventArgs& e);
  void OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs& e);
  void PlayerKillAllEffect();
  void OnClickPause();
  void OnGameJoystickUp(const EventArgs::GameJoystickUpEventArgs& e);
  void OnActiveUseSkillComplete(const EventArgs::ActiveUseSkillCompleteEventArgs& e);
  void OnClickSkill(const SkillCountDownIcon::SkillRef& skill);

  // The enemies of a level: the counts of its monster and boss lists, read as (id, count) pairs.
  static int EnemyTotal(const Framework::DataConfig::CsvTower* row);

  static const engine::FieldTable& Schema();

 private:
  void ShowSkills();
  engine::UiScopedConnection pauseClick_;
  uint64_t killAllCall_ = 0;
  bool shown_ = false;
};

}  // namespace Game::Scripts::Game::UIViews
