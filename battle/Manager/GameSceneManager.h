#pragma once
// The running state of one level: the goods still on the ground, whether the clear has been
// signalled, and the area the lead fights in with its kills and the combo of hits on enemies. It
// decides when the level is cleared ("OnPickupJackRewardComplete", or "OnGuardSuccess" where the
// level's kind guards a point).
//
// The state is kept by how long it lives, and each part is reset in one place:
//   the level: from Init (ready) to DeInit (exit); a chained level of a group gets a fresh one.
//   the area:  from EnterArea (its enemies are prepared) to the next area or the level's end.
// The group (its entry mode) is the launcher's, and a batch (its spawn queue) the enemy
// manager's; nothing of either lives here.
#include <map>

#include "battle/Manager/GameSceneArea.h"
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

class GameSceneManager final : public Framework::Common::SingletonManager<GameSceneManager> {
 public:
  // A hit later than this (seconds of real time) after the previous one starts a new combo.
  static constexpr float kContinuousHurtInterval = 3;

  // The level is ready: a fresh level state; adds the six listeners. The area was entered when
  // the level's enemies were prepared, just before.
  void Init();
  // The lead enters an area (for one-area maps, once per level as its enemies are prepared): fresh
  // birth points, kills, combo and clear signal; the level's goods stay. A multi-area map signals
  // the clear of each area, and its run decides which one ends it.
  GameSceneArea& EnterArea(int id);
  // The area's enemies are gone (the level unloads): nothing of it is counted any more.
  void LeaveArea() { ResetArea(0); }
  // The battle exits: the level and its area end; the listeners removed.
  void DeInit();
  // The clear test: once the last enemy is dead and no goods lie on the ground, the signal goes
  // out, at most once per area.
  void DispatchPickupJackRewardComplete();
  bool IsListening() const { return listening_; }

  // The area the lead fights in.
  GameSceneArea& Area() { return area_.area; }
  const GameSceneArea& Area() const { return area_.area; }

  // What the level holds.
  bool ClearSignalled() const { return area_.clearSignalled; }
  const std::map<int, int>& GoodsOnGround() const { return level_.goodsOnGround; }
  // The area's running and best combo of hits on enemies.
  int CurrentContinuousHurt() const { return area_.combo.current; }
  int MaxContinuousHurt() const { return area_.combo.best; }

 private:
  // One level, Init to DeInit.
  struct LevelState {
    // Goods dropped and not yet picked up: `CsvItem` id to count.
    std::map<int, int> goodsOnGround;
  };
  // The hits on enemies in a row; real time, so that slow motion does not stretch the window.
  struct Combo {
    float lastHitTime = 0;
    int best = 0;
    int current = 0;
  };
  // One area of the level's map.
  struct AreaState {
    GameSceneArea area;
    Combo combo;
    // The clear signal has gone out; it goes at most once per area.
    bool clearSignalled = false;
  };

  void ResetLevel() { level_ = LevelState{}; }
  void ResetArea(int id) { area_ = AreaState{GameSceneArea(id), Combo{}, false}; }

  void OnEnemyDead(const EventArgs::EnemyDeadEventArgs& e);
  void OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs& e);
  void OnEnemyDeadDisappearComplete(const EventArgs::EnemyDeadDisappearCompleteEventArgs& e);
  void OnWizardHurt(const EventArgs::WizardHurtEventArgs& e);
  void OnGameItemDrop(const EventArgs::GameItemGoodsDropEventArgs& e);
  void OnPickupEnemyJackReward(const EventArgs::PickupJackRewardEventArgs& e);
  void Listen(bool on);

  LevelState level_;
  AreaState area_;
  bool listening_ = false;
};

}  // namespace Game::Scripts::Game::Manager
