#pragma once
// The battle's drops: every killed enemy's drop groups are rolled and one goods object per
// dropped copy is thrown out of the body; the goods (GoodsDataTag) fly to the lead on their own
// and report the pickup. Only goods that were actually made are announced ("OnGameItemDrop"), so
// the scene's ledger of goods on the ground always empties; goods still out when the battle
// exits are recalled without a report.
#include <vector>

#include "battle/Manager/DropTally.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "framework/Common/SingletonManager.h"

namespace Game::Scripts::Game::EventArgs {
class EnemyDeadEventArgs;
}
namespace Game::Scripts::Game::Tags {
class GoodsDataTag;
}

namespace Game::Scripts::Game::Manager {

class GameSceneItemDropManager final : public Framework::Common::SingletonManager<GameSceneItemDropManager> {
 public:
  GameSceneItemDropManager();
  ~GameSceneItemDropManager();

  // Listens for enemy deaths (battle load) / stops and recalls goods still out (battle exit).
  void Init();
  void Deinit();
  void OnEnemyDead(const EventArgs::EnemyDeadEventArgs& e);
  // One goods object per dropped copy, thrown around `transformPosition`.
  void GeneratorItem(const DropTally& dropList, int dropTotalCount, const engine::Vector3& transformPosition);
  // Goods still out go back to their pool without reporting; answers how many.
  int Recall();

  // Where goods fly and whose unit takes a buff: by default the lead manager's lead. Setting a
  // node replaces that (a tool or a test without the lead's controller); null restores it.
  void SetPickupTarget(engine::GameObject* node, int leadUnitId);
  engine::GameObject* PickupPoint() const;
  int LeadUnitId() const;

  // Goods handed out and not yet reported.
  int OutCount() const;
  // While paused (the battle's pause, its result screens) goods out and goods dropped meanwhile
  // hold their wait and their flight; the battle's exit clears it.
  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }
  bool IsListening() const { return listening_; }

 private:
  void OnExitGame();
  std::vector<engine::Ref<Tags::GoodsDataTag>> goods_;
  engine::Ref<engine::GameObject> overrideTarget_;
  int overrideUnitId_ = 0;
  bool listening_ = false;
  bool paused_ = false;
};

}  // namespace Game::Scripts::Game::Manager
