#pragma once
// The running state of one level: its tower type, the kills, whether the last enemy is dead, the
// goods still on the ground and the combo of hits on enemies. It decides when the level is
// cleared ("OnPickupJackRewardComplete", or "OnGuardSuccess" in a guard level).
#include <map>

#include "battle/Define/TowerType.h"
#include "framework/Common/SingletonManager.h"

namespace Game::Scripts::Game::EventArgs {
class EnemyDeadEventArgs;
class EnemyDeadCompleteEventArgs;
class EnemyDeadDisappearCompleteEventArgs;
class WizardHurtEventArgs;
class GameItemGoodsDropEventArgs;
class PickupJackRewardEventArgs;
}  // namespace Game::Scripts::Game::EventArgs

namespace Game::Scripts::Game::Manager {

namespace Define = ::Game::Scripts::Define;

class GameSceneManager final : public Framework::Common::SingletonManager<GameSceneManager> {
 public:
  Define::TowerType _towerType{};
  void SetTowerType(Define::TowerType type) { _towerType = type; }
  Define::TowerType GetTowerType() const { return _towerType; }

  // A fresh state for a level that is ready; adds the six listeners.
  void Init();
  // The lead entered the next area of a multi-area map: counts restart, the ledger and the sent
  // clear signal stay (the signal goes once, for the first cleared area).
  void Reset();
  // The battle exits: everything cleared, the listeners removed.
  void DeInit();
  // The clear test: once the last enemy is dead and no goods lie on the ground, the signal goes
  // out, at most once until Init or DeInit.
  void DispatchPickupJackRewardComplete();
  bool IsListening() const { return listening_; }

  bool isEnemyDeadComplete = false;
  int _currentEnemyDeadCount = 0;
  bool isDispatchPickupEnemyJackReward = false;
  std::map<int, int> itemGoodsDictionary;
  float LastCalculateTime = 0;
  int MaxContinuousHurt = 0;
  int CurrentContinuousHurt = 0;
  float ContinuousHurtInterval = 3;

 private:
  void OnEnemyDead(const EventArgs::EnemyDeadEventArgs& e);
  void OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs& e);
  void OnEnemyDeadDisappearComplete(const EventArgs::EnemyDeadDisappearCompleteEventArgs& e);
  void OnWizardHurt(const EventArgs::WizardHurtEventArgs& e);
  void OnGameItemDrop(const EventArgs::GameItemGoodsDropEventArgs& e);
  void OnPickupEnemyJackReward(const EventArgs::PickupJackRewardEventArgs& e);
  void Listen(bool on);

  bool listening_ = false;
};

}  // namespace Game::Scripts::Game::Manager
