#pragma once
// The running state of one level: its tower type, the kills, whether the last enemy is dead, the
// goods still on the ground and the combo of hits on enemies. It decides when the level is
// cleared ("OnPickupJackRewardComplete", or "OnGuardSuccess" in a guard level).
#include <map>

#include "battle/Define/TowerType.h"
#include "framework/Common/SingletonManager.h"

namespace Game::Scripts::Game::Manager {

namespace Define = ::Game::Scripts::Define;

class GameSceneManager final : public Framework::Common::SingletonManager<GameSceneManager> {
 public:
  Define::TowerType _towerType{};
  void SetTowerType(Define::TowerType type) { _towerType = type; }
  Define::TowerType GetTowerType() const { return _towerType; }

  void Init();
  void Reset();
  void DeInit();
  void DispatchPickupJackRewardComplete();

  bool isEnemyDeadComplete = false;
  int _currentEnemyDeadCount = 0;
  bool isDispatchPickupEnemyJackReward = false;
  std::map<int, int> itemGoodsDictionary;
  float LastCalculateTime = 0;
  int MaxContinuousHurt = 0;
  int CurrentContinuousHurt = 0;
  float ContinuousHurtInterval = 3;
};

}  // namespace Game::Scripts::Game::Manager
