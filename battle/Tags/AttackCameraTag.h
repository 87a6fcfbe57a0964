#pragma once
// One attack camera of the battle. The camera manager (GameSceneCameraManager) shows it by
// activating its object; while shown, its own step ends the showing: after `maxSecond` seconds of
// game time, or for a dolly camera when its cart has run the track. The "EnemyDie" camera (a
// blend list, `isDie`) also brings the game back from slow motion.
#include "battle/Define/CameraRigType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/UpdateOrder.h"

namespace engine {
class CameraRig;
class DollyCart;
class FieldTable;
class SmoothPath;
}  // namespace engine

namespace Game::Scripts::Game::Tags {

class AttackCameraTag final : public engine::Component {
 public:
  // After the dolly carts have moved this frame, before the brain places the camera.
  static constexpr int kUpdateOrder = engine::UpdateOrder::kAttackCameras;
  // The position a dolly run ends at, and how close the cart must come to it.
  static constexpr float kDollyEnd = 5.0f;
  static constexpr float kDollyEndTolerance = 0.01f;
  // Slow motion: the game runs at kSlowScale for kSlowHold seconds of game time, then every frame
  // adds kRecoverStep to the scale, never above normal speed.
  static constexpr float kSlowScale = 0.1f;
  static constexpr float kSlowHold = 0.2f;
  static constexpr float kRecoverStep = 0.2f;

  engine::Ref<engine::CameraRig> VirtualCamera;
  engine::Ref<engine::SmoothPath> DollyPath;  // dolly cameras only
  engine::Ref<engine::DollyCart> DollyCart;   // dolly cameras only
  ::Game::Scripts::Define::CameraRigType m_CameraRigType = ::Game::Scripts::Define::CameraRigType::Virtual;
  float maxSecond = 0.0f;
  bool isDie = false;

  // One step of a shown camera; `dt` is this frame's game time.
  void TickCamera(float dt);
  // Starts a showing of `seconds` of game time: the object shown, the rig enabled, the clock at 0.
  void BeginShowing(float seconds);
  // Ends a showing from outside (the lead moved, another level, the last kill): hides the camera,
  // rewinds its cart and clears its clock, so its next showing runs its whole length.
  void Hide();
  // Puts the cart back at the start of its track.
  void RewindCart();
  float currentSecond() const { return _currentSecond; }
  bool showing() const;

  void Update() override;
  static const engine::FieldTable& Schema();

 private:
  bool CartAtEnd() const;

  float _currentSecond = 0.0f;
};

}  // namespace Game::Scripts::Game::Tags
