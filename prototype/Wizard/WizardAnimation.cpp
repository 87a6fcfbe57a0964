/*
 * Plays the body's clips by name and turns their lengths and events into two countdowns, timeBoom
 * for the blow and timeComplete for the end, which updateAnimation runs down and reports through
 * the onAction...Due hooks. The joystick's callbacks only record a direction, state and speed; the
 * body moves when onJoyMove or moveToTransform is called. Both kinds of movement share yesMove and
 * stateWizard, which moveStop resets.
 */
#include "prototype/Wizard/WizardAnimation.h"

#include "actors/Wizard/WizardMove.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "framework/Utilities/Logger.h"
#include "prototype/Wizard/AnimEvents.h"

namespace Assets::Game::Scripts::Wizard {

using Framework::Utilities::Logger;

bool WizardAnimation::IsStrikeEvent(const std::string& f) {
  return f == "PlayAttackBoom" || f == "PlayAttack" || f == "Attack";
}

void WizardAnimation::initWizardAnimation(std::shared_ptr<::Game::Scripts::Entity::WizardEntity> entity,
                                          engine::Vector3 point) {
  // Bound before the body is set up, since dispatches are not queued: one sent during
  // initWizardBody would otherwise find no listener.
  AddListener(kBodyLoadComplete, this, &WizardAnimation::onBodyLoadComplete);
  initWizardBody(std::move(entity), point);
}

void WizardAnimation::onBodyLoadComplete(const Framework::Manager::EventBase&) {
  Logger::Info("WizardActor onBodyLoadComplete...");
  engine::GameObject* body = mWizardBodyGo.get();
  engine::Animator* animator = body ? body->GetComponentInChildren<engine::Animator>(true) : nullptr;
  mAnimation = engine::Ref<engine::Animator>(animator);
  // The models carry their animator on "Model"; the receiver of its clip events sits beside it.
  if (animator) animator->gameObject()->GetOrAddComponent<::Game::Scripts::Wizard::AnimEvents>();
  playAction("idle");
}

const engine::AnimationClip* WizardAnimation::getAnimationClip(const std::string& name) const {
  const engine::Animator* animator = mAnimation.get();
  const engine::ClipSetAsset* set = animator ? animator->clipSet() : nullptr;
  return set ? set->Find(name) : nullptr;
}

void WizardAnimation::playAction(const std::string& actionName) {
  // A repeat leaves the clip and both timers running. moveToTransform asks for "run" on every call
  // and would otherwise restart it each frame.
  if (actionName == nowAnimatonName) return;
  nowAnimatonName = actionName;
  const engine::AnimationClip* clip = getAnimationClip(actionName);
  if (!clip) return;
  // The blow lands at the clip's first strike event; a clip without one strikes at its first
  // event, or a quarter of the way through.
  timeBoom = -1;
  for (const auto& e : clip->events)
    if (IsStrikeEvent(e.functionName)) {
      timeBoom = e.time;
      break;
    }
  // Still -1 means no strike event was found. With a strike event at 0.5 after another event at
  // 0.1, the blow falls at 0.5; a clip of 1.2 seconds without events strikes at 0.3.
  if (timeBoom < 0) timeBoom = clip->events.empty() ? clip->length * 0.25f : clip->events.front().time;
  timeComplete = clip->length;
  if (auto* animator = mAnimation.get()) animator->Play(actionName);
}

void WizardAnimation::cheakActionComplete(float dt) {
  // Zero or less means nothing is running, so the end is reported once per started clip.
  if (timeComplete <= 0) return;
  timeComplete -= dt;
  if (timeComplete <= 0) onActionCompleteDue();
}

void WizardAnimation::cheakActionBoom(float dt) {
  // Unlike timeComplete, 0 still counts as pending, so an event at the very start of a clip fires:
  // 0 minus a frame of 0.016 falls below zero, and the next call returns here.
  if (timeBoom < 0) return;
  timeBoom -= dt;
  if (timeBoom < 0) onActionBoomDue();
}

void WizardAnimation::updateAnimation() {
  if (nowAnimatonName.empty()) return;
  const float dt = engine::Time::deltaTime();
  // The strike first: an action whose blow falls on its last frame still strikes before it ends.
  cheakActionBoom(dt);
  cheakActionComplete(dt);
}

void WizardAnimation::setGameJoystick(::Game::Scripts::Game::IGameJoystick* joystick) {
  // The former joystick is given empty actions so it stops steering this actor; binding the same
  // one again skips this.
  if (auto* old = dynamic_cast<::Game::Scripts::Game::IGameJoystick*>(mGameAppJoystick.get()); old && old != joystick)
    old->BindActions({}, {}, {}, {});
  // Held as a Component and cast back to the interface when needed; a null joystick empties the
  // reference.
  mGameAppJoystick = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(joystick));
  if (!joystick) return;
  // The joystick may outlive this actor: every action checks that the actor still lives.
  const engine::WeakLife life = Watch();
  joystick->BindActions(
      [this, life](engine::Vector2 d) {
        if (life.Alive()) moveRush(d);
      },
      [this, life] {
        if (life.Alive()) moveStart();
      },
      [this, life] {
        if (life.Alive()) moveEnd();
      },
      [this, life](engine::Vector2 d) {
        if (life.Alive()) moveNow(d);
      });
}

void WizardAnimation::moveStart() {
  if (Dead() || !mWizardEntity) return;
  stateWizard = 2;
  yesMove = true;
  playAction("run");
}

void WizardAnimation::moveStop() {
  if (Dead() || !mWizardEntity) return;
  // Clears the rush as well as the walk, so the next move starts at default speed with a full rush
  // time.
  moveRushTime = 0;
  yesMove = false;
  yesMoveRush = false;
  stateWizard = 1;
  moveSpeed = moveSpeedDefault;
  mJoyMoveVec3 = engine::Vector3(0.0f);
  playAction("idle");
}

void WizardAnimation::moveNow(engine::Vector2 direction) {
  if (Dead() || !mWizardEntity) return;
  mJoyMoveVec3 = engine::Vector3(direction.x, 0.0f, direction.y);
}

void WizardAnimation::moveRush(engine::Vector2 direction) {
  if (Dead() || !mWizardEntity) return;
  // The longer vector and the doubled speed multiply in onJoyMove: a direction of length 1 moves
  // at 10 x 2 = 20 times the default speed. Neither yesMove nor state 2 is set here; moveStart
  // does that.
  mJoyMoveVec3 = engine::Vector3(direction.x, 0.0f, direction.y) * 10.0f;
  yesMoveRush = true;
  moveSpeed = 2.0f * moveSpeedDefault;
  playAction("run");
}

void WizardAnimation::onJoyMove() {
  engine::GameObject* body = mWizardBodyGo.get();
  // A zero vector must stop here, as LookAt would be given the body's own position.
  if (!body || !yesMove || mJoyMoveVec3 == engine::Vector3(0.0f)) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* t = body->transform();
  t->LookAt(t->position() + mJoyMoveVec3);
  // The vector is not normalised, so its length scales the pace: 0.5 moves half as fast as 1.
  t->Translate(mJoyMoveVec3 * moveSpeed * dt, true);
  if (yesMoveRush) {
    // Only frames that really move count towards the rush limit.
    moveRushTime += dt;
    if (moveRushTime > kRushSeconds) moveStop();
  }
}

void WizardAnimation::moveToTransform(const engine::Transform* target) {
  engine::GameObject* body = mWizardBodyGo.get();
  if (!body || !target) return;
  stateWizard = 2;
  yesMove = true;
  playAction("run");
  engine::Transform* t = body->transform();
  const engine::Vector3 to = target->position();
  const engine::Vector3 from = t->position();
  const engine::Vector3 flat(to.x, from.y, to.z);
  // Faces the target at the body's own height; directly above or below it the facing stays as it
  // was.
  if (flat != from) t->LookAt(flat);
  const engine::Vector3 d = to - from;
  const float len = glm::length(d);
  const float step = moveSpeed * engine::Time::deltaTime();
  // The last step lands exactly on the target and does not overshoot: 0.03 left with a step of
  // 0.05 ends there. This branch also takes a distance of 0, which would otherwise divide by zero.
  t->SetPosition(len <= step ? to : from + d / len * step);
}

void WizardAnimation::destroyWizardAnimation() {
  // Unbinds the joystick first, so that no input arrives for a body that is going away.
  setGameJoystick(nullptr);
  mAnimation = {};
  destroyWizardBody();
}

}  // namespace Assets::Game::Scripts::Wizard
