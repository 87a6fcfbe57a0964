#pragma once
// The battle screen of a dungeon floor ("EctypeGameView", Root layer): its clock by dungeon type
// (the guard's interval to the next wave, or the floor's time limit: the trial and the tomb end as
// finished, the tower floor is lost), the guard's waves and life, the kills and the cultivation
// picked up, the kill streak, a tap on the battlefield casting the lead's ready skill, and leaving
// the dungeon through the pause button's dialog.
//
// The clock steps once a second from the level's load; at most one tick runs at any time. Its end
// points are passed, not met: a step that crosses one acts once, so a limit that is not a whole
// number of seconds still ends (the configuration check refuses such rows all the same).
#include <cstdint>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Views/LianZhanView.h"
#include "data/Define/LevelKind.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

namespace Framework::DataConfig {
class CsvTower;
}

namespace Game::Scripts::Game::UIViews {

class EctypeGameView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key = Scripts::Define::LevelKind::kEctypeGameView;
  static constexpr Framework::Manager::ViewKey kLostView{"EctypeGameLostView", "game", Framework::Manager::UIRootLayer::Load};
  // The row whose waves drive the guard display of every guard floor.
  static constexpr int kGuardRow = 30056;
  static constexpr int32_t kDefaultLimit = 60000;
  static constexpr int32_t kEndAfterPause = -4000;  // three seconds after the clock's "00:00"
  static constexpr float kTapDistance = 10.0f;
  static constexpr const char* kLeaveText = "您确定要退出游戏吗？";

  engine::Ref<engine::Button> m_pauseBtn;
  engine::Ref<engine::Toggle> m_autoWar;
  engine::Ref<engine::Text> m_killTitleTxt, m_magicTitleTxt, m_killTxt, m_magicTxt;
  engine::Ref<engine::Text> m_leaveTimeTxt, m_titleTxt, m_lifeTxt, m_boTxt;
  engine::Ref<LianZhanView> m_lianZhan;
  engine::Ref<engine::GameObject> m_defaultGo, m_suoWeiGo;

  void Start() override;
  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  bool IsShow() override { return shown_; }
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }

  void OnGameLoadComplete();
  void OnCurrentEnemyDeadCountChanged(const EventArgs::CurrentEnemyDeadCountChangedEventArgs& e);
  void OnCurrentContinuousHurt(const EventArgs::CurrentContinuousHurtEventArgs& e);
  void OnPickupEnemyJackReward(const EventArgs::PickupJackRewardEventArgs& e);
  void OnEnemyBatchUpdate(const EventArgs::EnemyBatchUpdateEventArgs& e);
  void OnGuardHpUpdate(const EventArgs::GuardHpUpdateEventArgs& e);
  void OnGuardFailure(const EventArgs::GuardFailureEventArgs& e);
  void OnLeadSection(const EventArgs::TowerRowEventArgs& e);
  void OnLeadDead(const std::string& id);
  void OnLeadRebirth();
  void OnGameJoystickUp(const EventArgs::GameJoystickUpEventArgs& e);
  void OnClickPause();
  void ConfirmEctypeDelayCall();
  void CancelDelayCall();

  int32_t clock() const { return _maxTime; }
  bool ticking() const { return _isAddCount; }
  bool paused() const { return _isPause; }
  int32_t magic() const { return _allMagicValue; }
  int32_t jade() const { return _allJadeValue; }

  static const engine::FieldTable& Schema();

 private:
  void StartTick();
  void StopTick();
  void Step();
  void GuardStep();
  void LimitStep();
  // The floor is lost: the run's tally for the loss screen, which opens.
  void Lose();
  int GuardInterval() const;

  int32_t _killNum = 0;   // the room's count, as last reported
  int32_t _runKills = 0;  // the kills of the whole run, what the screen shows
  int32_t _allMagicValue = 0;
  int32_t _allJadeValue = 0;
  int32_t _maxTime = 0;
  int32_t _maxCount = 0;
  bool _isPause = false;
  bool _isAddCount = false;
  bool _isShuoWei = false;
  bool shown_ = false;
  bool left_ = false;
  uint64_t tick_ = 0;
  const Framework::DataConfig::CsvTower* _csvTower = nullptr;
  const Framework::DataConfig::CsvTower* _suoWeiTower = nullptr;
  engine::UiScopedConnection pauseClick_;
};

}  // namespace Game::Scripts::Game::UIViews
