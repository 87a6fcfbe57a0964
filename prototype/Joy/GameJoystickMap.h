#pragma once
// The map's floating joystick: the base appears where the finger goes down, the knob follows the
// finger at half the drag up to the base's rim, and a release more than 300 pixels from the press
// is a rush. The lead binds the four actions; the joystick announces itself once ("JoystickReady").
#include <functional>

#include "actors/Wizard/WizardMove.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class FieldTable;
class GameObject;
}  // namespace engine

namespace GameApp::Joy {

class GameJoystickMap : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IDragHandler,
                        public Game::Scripts::Game::IGameJoystick {
 public:
  // A release farther than this from the press point (screen pixels) is a rush.
  static constexpr float kRushDistance = 300.0f;

  std::function<void(engine::Vector2)> DragAction;
  std::function<void()> PointDownAction;
  std::function<void()> PointUpAction;
  std::function<void(engine::Vector2)> RushAction;

  engine::Ref<engine::GameObject> mBg;         // the base, shown only while pressed
  engine::Ref<engine::GameObject> mTouch;      // the knob, a child of the base
  engine::Ref<engine::GameObject> mDirection;  // the direction indicator
  engine::Vector2 mStartPosition{0.0f};
  engine::Vector2 direction{0.0f};
  float mRadius = 0;
  static inline float getAngle_angle = 0;  // the last angle computed, one for the class

  static const engine::FieldTable& Schema();
  void Awake() override;
  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  void BindActions(std::function<void(engine::Vector2)> rush, std::function<void()> press,
                   std::function<void()> release, std::function<void(engine::Vector2)> drag) override;

  // Compass degrees truncated to two decimals: up 0, right 90, down 180, left 270.
  static float getAngle(float x, float y);
  static float getAngle(engine::Vector2 v) { return getAngle(v.x, v.y); }
  static float getAngle(engine::Vector3 v) { return getAngle(v.x, v.z); }
  static float GetFloat1(float f);
  static float GetFloat2(float f);
  static float GetFloat3(float f);
  void SetScale(float scale);
};

}  // namespace GameApp::Joy
