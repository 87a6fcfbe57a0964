/*
 * Turns a press, drag and release into calls to the four bound callbacks while moving the visible
 * base, knob and arrow. The press stores the start point that drag and release measure from, and
 * the drag stores the direction that a rush later hands on. Awake has to run before the first
 * drag, because it computes the radius that limits the knob. The visible parts are tested at each
 * use, so the callbacks still run when one is missing.
 */
#include "prototype/Joy/GameJoystickMap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/UiGeometry.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/JoystickMath.h"
#include "framework/Utilities/Logger.h"
#include "prototype/Events.h"

namespace GameApp::Joy {

using Framework::Utilities::JoystickMath;

namespace {

float WidthOf(const engine::GameObject* go) {
  const engine::RectTransform* r = go ? go->rectTransform() : nullptr;
  return r ? r->rect().width : 0.0f;
}

float Length(engine::Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A vector shorter than the threshold gives zero instead of a division by almost nothing, so a
// drag that has not moved has no direction.
engine::Vector2 Unit(engine::Vector2 v) {
  const float len = Length(v);
  return len > 1e-6f ? v / len : engine::Vector2(0.0f);
}

// A screen point in the local space of `node`'s parent rectangle (canvases need no camera).
bool LocalInParent(const engine::GameObject* node, engine::Vector2 screen, engine::Vector2& local) {
  // Without a parent that has a RectTransform the result is false and local is left unwritten, so
  // callers must test the result before using it.
  const engine::GameObject* parent = node ? node->parent() : nullptr;
  const engine::RectTransform* rect = parent ? parent->rectTransform() : nullptr;
  return rect && engine::ui::ScreenPointToLocalPointInRectangle(rect, screen, nullptr, local);
}

}  // namespace

const engine::FieldTable& GameJoystickMap::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<GameJoystickMap>()
                                              .Field("mBg", &GameJoystickMap::mBg)
                                              .Field("mTouch", &GameJoystickMap::mTouch)
                                              .Field("mDirection", &GameJoystickMap::mDirection);
  return table;
}

// Half the difference of the widths is how far the knob's centre can move before its edge meets
// the base's rim: a base of 300 and a knob of 100 give 100. A missing node counts as width 0.
void GameJoystickMap::Awake() { mRadius = (WidthOf(mBg.get()) - WidthOf(mTouch.get())) * 0.5f; }

void GameJoystickMap::Start() {
  if (auto* bg = mBg.get()) bg->SetActive(false);
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->DispatchEvent(Framework::Events::JoystickReady,
                       std::make_shared<JoystickReadyEventArgs>(engine::Ref<engine::Component>(this)));
}

void GameJoystickMap::BindActions(std::function<void(engine::Vector2)> rush, std::function<void()> press,
                                  std::function<void()> release, std::function<void(engine::Vector2)> drag) {
  // All four are replaced together. An empty function is allowed, since each one is tested before
  // it is called.
  RushAction = std::move(rush);
  PointDownAction = std::move(press);
  PointUpAction = std::move(release);
  DragAction = std::move(drag);
}

void GameJoystickMap::OnPointerDown(engine::PointerEventData& e) {
  // The base is moved while still hidden and shown last, so it does not appear at the place of the
  // previous press.
  mStartPosition = e.position;
  engine::Vector2 local;
  if (auto* bg = mBg.get(); bg && LocalInParent(bg, e.position, local))
    bg->transform()->SetLocalPosition(engine::Vector3(local, 0.0f));
  if (PointDownAction) PointDownAction();
  if (auto* bg = mBg.get()) bg->SetActive(true);
}

void GameJoystickMap::OnDrag(engine::PointerEventData& e) {
  const engine::Vector2 drag = e.position - mStartPosition;
  // The direction outlives the drag: OnPointerUp passes this stored value to RushAction and does
  // not work it out again from the release point.
  direction = Unit(drag);
  // The compass angle grows clockwise, so it is negated for the z rotation: a drag to the right is
  // 90 and sets z to -90.
  if (auto* arrow = mDirection.get()) arrow->transform()->SetLocalEulerAngles({0.0f, 0.0f, -getAngle(direction)});
  // The drag term is half the drag, capped at mRadius: with a radius of 100, a drag of 120 pixels
  // gives 60 and one of 260 gives 100.
  const engine::Vector2 offset = Unit(e.position) + direction * std::min(Length(drag) * 0.5f, mRadius);
  // The offset is a screen vector: taken into the knob's parent space as the difference of two points.
  if (auto* touch = mTouch.get()) {
    engine::Vector2 from, to;
    if (LocalInParent(touch, mStartPosition, from) && LocalInParent(touch, mStartPosition + offset, to))
      touch->transform()->SetLocalPosition(engine::Vector3(to - from, 0.0f));
  }
  if (DragAction) DragAction(direction);
}

void GameJoystickMap::OnPointerUp(engine::PointerEventData& e) {
  // This is the straight distance from press to release, not the path: dragging out 400 pixels and
  // back to 50 is no rush, and neither is exactly 300. A rush replaces PointUpAction, so a
  // listener gets one of the two.
  const float distance = Length(e.position - mStartPosition);
  if (auto* arrow = mDirection.get()) arrow->transform()->SetLocalEulerAngles(engine::Vector3(0.0f));
  if (auto* touch = mTouch.get()) touch->transform()->SetLocalPosition(engine::Vector3(0.0f));
  if (auto* bg = mBg.get()) bg->SetActive(false);
  if (distance > kRushDistance) {
    Framework::Utilities::Logger::Info("GameJoystick.OnPointerUp=>RushAction:" + std::to_string(distance));
    if (RushAction) RushAction(direction);
  } else if (PointUpAction) {
    PointUpAction();
  }
}

float GameJoystickMap::getAngle(float x, float y) {
  // The shared field keeps the full value; only the returned one is truncated.
  getAngle_angle = JoystickMath::CompassDegrees(x, y);
  return JoystickMath::GetFloat2(getAngle_angle);
}

float GameJoystickMap::GetFloat1(float f) { return JoystickMath::GetFloat1(f); }
float GameJoystickMap::GetFloat2(float f) { return JoystickMath::GetFloat2(f); }
float GameJoystickMap::GetFloat3(float f) { return JoystickMath::GetFloat3(f); }

void GameJoystickMap::SetScale(float scale) {
  transform()->SetLocalScale(engine::Vector3(scale));
  mRadius *= scale;
}

}  // namespace GameApp::Joy
