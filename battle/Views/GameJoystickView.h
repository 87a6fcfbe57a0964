#pragma once
// The floating joystick of "MoveJoyView" (Game layer): drawn where the finger goes down, it steers
// the lead while dragged and turns a short fast swipe into a rush. The lead's movement layer binds
// the four actions when the view announces itself ("GameJoystickReady") on its first frame.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvents.h"
#include "framework/Manager/ViewKey.h"

namespace engine {
class FieldTable;
class GameObject;
}  // namespace engine

namespace Game::Scripts::Game::UIViews::Joystick {

class GameJoystickView : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IDragHandler {
 public:
  static constexpr Framework::Manager::ViewKey Key{"MoveJoyView", "game", Framework::Manager::UIRootLayer::Game};
  // A release is a rush when held shorter than this (game time) and farther than kRushDistance.
  static constexpr float kRushSeconds = 0.4f;
  static constexpr float kRushDistance = 100.0f;

  std::function<void(engine::Vector2)> DragAction;  // every drag, with the unit direction
  std::function<void()> PointDownAction;             // a press
  std::function<void()> PointUpAction;               // a release that is no rush
  std::function<void(engine::Vector2)> RushAction;  // a rush, with the unit direction

  engine::Ref<engine::GameObject> mBg;         // background, hidden until a touch drags
  engine::Ref<engine::GameObject> mDirection;  // arrow turned to the drag direction
  engine::Ref<engine::GameObject> mTouch;      // the knob
  float getAngle_angle = 0;                    // the last angle computed (per view, not shared)
  engine::Vector2 mStartPosition{0.0f};        // screen point of the press
  float mRadius = 0;                           // knob travel in screen units
  double mDownTime = 0;                        // game time of the press
  engine::Vector2 direction{0.0f};             // last unit direction

  void Awake() override;
  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  // The view's scale in all axes; the knob's travel scales with it.
  void SetScale(float scale);

  // Compass degrees of a direction, truncated to two decimals: up 0, right 90, down 180, left 270.
  float getAngle(engine::Vector2 dir) { return getAngle(dir.x, dir.y); }
  float getAngle(engine::Vector3 dir) { return getAngle(dir.x, dir.z); }
  float getAngle(float x, float y);
  // Truncation toward zero to one, two or three decimals.
  static float GetFloat1(float v);
  static float GetFloat2(float v);
  static float GetFloat3(float v);

  static const engine::FieldTable& Schema();

 private:
  // A screen point in the local space of `node`'s parent rectangle.
  static bool LocalInParent(const engine::GameObject* node, engine::Vector2 screen, engine::Vector2& local);
  void ResetKnob();
};

}  // namespace Game::Scripts::Game::UIViews::Joystick
