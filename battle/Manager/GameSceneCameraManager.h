#pragma once
// The battle's cameras: the main rig that follows the lead, the named attack cameras that cut in
// for the length of an attack clip, and the "EnemyDie" camera that shows the last kill in slow
// motion. The cameras are collected once, from the persistent scene's camera rigs, and reset at
// every later battle load.
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "framework/Common/SingletonManager.h"

namespace engine {
class VirtualCamera;
}

namespace Game::Scripts::Game::Tags {
class AttackCameraTag;
}

namespace Game::Scripts::Game::Manager {

class GameSceneCameraManager final : public Framework::Common::SingletonManager<GameSceneCameraManager> {
 public:
  // The template holding the main camera and the battle's rigs, made when the scene has none.
  static constexpr const char* kCameraRigsPath = "assets/scenes/BattleCameras";
  static constexpr const char* kEnemyDieName = "EnemyDie";

  // First call: collects the attack cameras (hidden) and listens for the lead's moves; later
  // calls: ResetCameraTags().
  void Init();
  // Normal speed, every attack camera hidden and its cart rewound.
  void ResetCameraTags();
  // "OnLeadMoveSuccess": the lead's own movement takes the view back.
  void EnemyStart();

  // The node the cameras follow or look at (the lead); the main rig follows it as well.
  void SetTarget(engine::GameObject* target);
  engine::GameObject* Target() const { return _target.get(); }

  // Shows the camera registered under the attack clip's name for `clipLength` seconds of game
  // time; without one the main rig keeps the view.
  void StartAttack(const std::string& attackName, const engine::Vector3& position, float clipLength);
  // Hides every attack camera, then shows the "EnemyDie" camera on the lead in slow motion.
  void StartEnemyDie(engine::GameObject* target);

  bool IsInit() const { return _isInit; }
  Tags::AttackCameraTag* Find(const std::string& name) const;
  engine::VirtualCamera* MainRig() const { return _mainRig.get(); }

 private:
  void Collect();

  std::unordered_map<std::string, engine::Ref<Tags::AttackCameraTag>> _attackCameraTags;
  bool _isInit = false;
  engine::Ref<engine::GameObject> _target;
  engine::Ref<engine::VirtualCamera> _mainRig;
};

}  // namespace Game::Scripts::Game::Manager
