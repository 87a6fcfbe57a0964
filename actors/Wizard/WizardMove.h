#pragma once
// The top shared layers of the actor: clip sounds (WizardAudio), the projectiles it fired
// (WizardRealAttack) and movement with the joystick, walking, the pushes of hit reactions and the
// life-bar report (WizardMove).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/Bullet/Bullet.h"
#include "actors/Wizard/WizardVFX.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::Game {

namespace UIViews::HpBar {
class UIHpBarView;
}
namespace EventArgs {
class LiveSliderChangedValueEventArgs;
}

// What the battle joystick offers an actor: its four actions, bound once.
class IGameJoystick {
 public:
  virtual ~IGameJoystick() = default;
  virtual void BindActions(std::function<void(engine::Vector2)> rush, std::function<void()> press,
                           std::function<void()> release, std::function<void(engine::Vector2)> drag) = 0;
};

class WizardAudio : public WizardBuffVFX {
 public:
  using WizardBase::Init;
  void Init() override;
  void PlayAudioAction(int ownerId, const engine::AnimationEvent& event);
  void StopAllAudio();
  const std::vector<std::string>& AudioPaths() const { return audioPaths; }

 protected:
  void TearDown() override;

 private:
  std::vector<std::string> audioPaths;
  std::string _audioPath;  // the sound being played, rebuilt in place
};

class WizardRealAttack : public WizardAudio {
 public:
  WizardRealAttack() { _bullets.reserve(32); }
  // Hand-over point of the attack handlers: a projectile fired stays listed while it flies, so
  // that teardown ends the flights still running and gives back their effects.
  void AddBullet(Bullet::Bullet* bullet);
  // A flight that ended leaves the list (the bullet calls it).
  void RemoveBullet(const Bullet::Bullet* bullet);
  size_t BulletCount() const { return _bullets.size(); }

 protected:
  void TearDown() override;

 private:
  std::vector<engine::Ref<Bullet::Bullet>> _bullets;
};

class WizardMove : public WizardRealAttack {
 public:
  bool IsMove = false;
  bool IsMoveRush = false;
  bool IsMoving = false;
  engine::Vector3 mJoyMoveVec3{0.0f};
  float moveRushTime = 0;
  float MoveSpeed = 0;
  std::string RunAudioPath;
  std::string RushAudioPath;
  engine::Ref<engine::Component> MuiHpBarView;  // the floating life bar (UIHpBarView)

  void InitData() override;
  void SetGameJoystick(IGameJoystick* view);
  void MoveStart();
  void MoveEnd() { MoveStop(); }
  void MoveStop();
  void MoveNow(engine::Vector2 drag);
  void MoveRush(engine::Vector2 direction);
  // Faces the point on its own height; a point where it stands leaves the facing as it is.
  void LookAtTarget(const engine::Vector3& position);
  void MoveToTransform(const engine::GameObject* target);
  void MoveToTransform(const engine::GameObject* target, const engine::GameObject* lookAt);
  void PlayBlowUp(float distance);
  void PlayHit(const engine::GameObject* src, float value);
  void PlayBlowUpAndBack(const engine::GameObject* src, float value);
  void PlayBeatBack(const engine::GameObject* src, float value);
  void UpdateCD();
  void UpdateHpSlider(bool isLead);
  virtual void StopRunAudio() {}
  virtual void StartRunAudio() {}
  bool IsDragMove() const { return _isDragMove; }

 protected:
  void TearDown() override;

 private:
  enum class Push { Hit, BlowUpAndBack, BeatBack };
  void PlayPush(const engine::GameObject* src, float value, Push kind);
  void Recover();
  void PlayHitClip();
  IGameJoystick* _mGameAppJoystickView = nullptr;
  bool _isDragMove = false;
  engine::Tween _reaction;
  // The life-bar reports, reused once the bus has delivered them: a report every frame allocates
  // nothing.
  std::shared_ptr<EventArgs::LiveSliderChangedValueEventArgs> _hpReports[2];
};

}  // namespace Game::Scripts::Game
