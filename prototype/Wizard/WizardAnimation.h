#pragma once
// The animation and movement layer of the prototype's actor: plays the model's actions with their
// completion and strike countdowns, walks the lead by the joystick (with the rush of a flick) and
// walks an enemy towards its target.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "prototype/Wizard/WizardBody.h"

namespace Game::Scripts::Game {
class IGameJoystick;
}
namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace Assets::Game::Scripts::Wizard {

class WizardAnimation : public ::Game::Scripts::Wizard::WizardBody {
 public:
  // The clip events that deliver an attack's blow; an action's strike comes at the first of them.
  static bool IsStrikeEvent(const std::string& functionName);
  static constexpr float kRushSeconds = 0.15f;

  engine::Ref<engine::Animator> mAnimation;  // its clip set holds the clips
  std::string nowAnimatonName;
  float timeComplete = 0;
  float timeBoom = 0;
  engine::Ref<engine::Component> mGameAppJoystick;
  bool yesMove = false;
  bool yesMoveRush = false;
  float moveRushTime = 0;
  int stateWizard = 0;
  float moveSpeed = 3;
  float moveSpeedDefault = 3;
  engine::Vector3 mJoyMoveVec3{0.0f};

  void initWizardAnimation(std::shared_ptr<::Game::Scripts::Entity::WizardEntity> entity, engine::Vector3 point);
  void playAction(const std::string& actionName);
  void updateAnimation();
  const engine::AnimationClip* getAnimationClip(const std::string& name) const;
  void cheakActionComplete(float dt);
  void cheakActionBoom(float dt);
  static std::string getResClipsPathIsPlayer(const std::string& name) { return "assets/game/prefab/" + name + "/clips/"; }
  static std::string getResClipsPathIsEnemy(const std::string& name) { return "assets/game/prefab/" + name + "/clips/"; }

  // Binds the joystick's four actions to this actor, replacing earlier ones; null forgets it.
  void setGameJoystick(::Game::Scripts::Game::IGameJoystick* joystick);
  void moveStart();
  void moveEnd() { moveStop(); }
  void moveStop();
  void moveNow(engine::Vector2 direction);
  void moveRush(engine::Vector2 direction);
  void onJoyMove();
  void moveToTransform(const engine::Transform* target);
  void destroyWizardAnimation();

  std::string ToString() const override { return "WizardAnimation"; }

 protected:
  // Reached when the countdowns run out; the actor layer acts on them.
  virtual void onActionCompleteDue() {}
  virtual void onActionBoomDue() {}
  // Dead actors take no moves.
  bool Dead() const { return stateWizard == 5; }

 private:
  void onBodyLoadComplete(const Framework::Manager::EventBase& e);
};

}  // namespace Assets::Game::Scripts::Wizard
