/*
 * Turns one finger's press, drag and release into steering, tap and rush signals. A press records
 * the point and game time that the drag and the release measure from, so it has to come first.
 * Each drag derives a unit direction, turns the arrow and moves the knob within its radius. The
 * release puts the visuals back before it decides between a rush and a plain release. Results go
 * out twice, through the bound actions and through the event bus, and either may be absent.
 */
#include "battle/Views/GameJoystickView.h"

#include <cmath>
#include <memory>
#include <string>

#include "battle/EventArgs/PayloadPool.h"
#include "battle/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"
#include "engine/time/Time.h"
#include "engine/ui/UiGeometry.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/JoystickMath.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::UIViews::Joystick {

namespace Events = Framework::Events;
namespace Args = EventArgs;
using Framework::Manager::EventManager;

namespace {

float WidthOf(const engine::GameObject* go) {
  const engine::RectTransform* r = go ? go->rectTransform() : nullptr;
  return r ? r->rect().width : 0.0f;
}

// Zero stays zero: a release on the press point has no direction.
engine::Vector2 Unit(engine::Vector2 v) {
  // A length of 1e-6 or less counts as zero, which avoids dividing by almost nothing. (3, 4) has
  // length 5 and gives (0.6, 0.8).
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  return len > 1e-6f ? v / len : engine::Vector2(0.0f);
}

}  // namespace

const engine::FieldTable& GameJoystickView::Schema() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid. The strings are separate from the member pointers: renaming a member does not rename
  // its field.
  static const engine::FieldTable table = engine::FieldTable::Of<GameJoystickView>()
                                              .Field("mBg", &GameJoystickView::mBg)
                                              .Field("mDirection", &GameJoystickView::mDirection)
                                              .Field("mTouch", &GameJoystickView::mTouch);
  return table;
}

// Half the difference of the widths lets the knob's edge just touch the background's edge: widths
// 200 and 80 give a travel of 60.
void GameJoystickView::Awake() { mRadius = (WidthOf(mBg.get()) - WidthOf(mTouch.get())) / 2.0f; }

void GameJoystickView::Start() {
  if (auto* bg = mBg.get()) bg->SetActive(false);
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Events::GameJoystickReady,
                       std::make_shared<Args::GameJoystickReadyEventArgs>(engine::Ref<engine::Component>(this)));
}

// False when the node, its parent or the parent's rectangle is absent; callers then leave the node
// where it is. The parent's space is used because SetLocalPosition is relative to it.
bool GameJoystickView::LocalInParent(const engine::GameObject* node, engine::Vector2 screen, engine::Vector2& local) {
  const engine::GameObject* parent = node ? node->parent() : nullptr;
  const engine::RectTransform* rect = parent ? parent->rectTransform() : nullptr;
  // Canvases are drawn over the screen: their rectangles need no camera.
  return rect && engine::ui::ScreenPointToLocalPointInRectangle(rect, screen, nullptr, local);
}

void GameJoystickView::OnPointerDown(engine::PointerEventData& e) {
  mStartPosition = e.position;
  mDownTime = engine::Time::state().time;
  engine::Vector2 local;
  // Moves the background under the finger without showing it; OnDrag shows it, so a plain tap
  // draws no joystick.
  if (auto* bg = mBg.get(); bg && LocalInParent(bg, e.position, local))
    bg->transform()->SetLocalPosition(engine::Vector3(local, 0.0f));
  if (PointDownAction) PointDownAction();
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Events::OnGameJoystickDown, std::make_shared<Args::GameJoystickDownEventArgs>(e.position));
}

void GameJoystickView::OnDrag(engine::PointerEventData& e) {
  if (auto* bg = mBg.get()) bg->SetActive(true);
  const engine::Vector2 delta = e.position - mStartPosition;
  direction = Unit(delta);
  // Compass degrees grow clockwise, hence the minus sign: a drag to the right is 90 and becomes a
  // z angle of -90.
  if (auto* arrow = mDirection.get()) arrow->transform()->SetLocalEulerAngles({0.0f, 0.0f, -getAngle(direction)});
  // The knob follows the finger up to mRadius and then stays on the rim. Press (100, 100), finger
  // (400, 500), radius 60: length 500, direction (0.6, 0.8), knob at screen point (136, 148).
  const float reach = std::min(std::sqrt(delta.x * delta.x + delta.y * delta.y), mRadius);
  const engine::Vector2 knobScreen = mStartPosition + direction * reach;
  engine::Vector2 knob{0.0f};
  if (auto* touch = mTouch.get(); touch && LocalInParent(touch, knobScreen, knob))
    touch->transform()->SetLocalPosition(engine::Vector3(knob, 0.0f));
  auto* bus = EventManager::Instance();
  if (bus) bus->DispatchEvent(Events::OnLeadMoveSuccess);
  if (DragAction) DragAction(direction);
  if (bus) bus->DispatchEvent(Events::OnGameJoystickMoving, Args::PooledPayload<Args::GameJoystickMovingEventArgs>(knob));
}

void GameJoystickView::OnPointerUp(engine::PointerEventData& e) {
  const engine::Vector2 delta = e.position - mStartPosition;
  // Taken afresh from the release point, so a swipe has a direction even if no drag was reported
  // before it.
  direction = Unit(delta);
  const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
  // The frame clock sums its steps, so a hold of exactly 0.4 s can read a hair short of it:
  // the hold is taken to whole microseconds.
  const float held = static_cast<float>(std::round((engine::Time::state().time - mDownTime) * 1e6) / 1e6);
  ResetKnob();
  Framework::Utilities::Logger::Info(std::to_string(distance) + "_________" + std::to_string(held));
  auto* bus = EventManager::Instance();
  // Both limits are strict: 0.3 s over 101 units is a rush, while exactly 0.4 s or exactly 100
  // units is not. A rush with no RushAction bound does not fall back to PointUpAction.
  if (held < kRushSeconds && distance > kRushDistance) {
    if (bus) bus->DispatchEvent(Events::OnLeadRushSuccess);
    if (RushAction) RushAction(direction);
  } else if (PointUpAction) {
    PointUpAction();
  }
  if (bus)
    bus->DispatchEvent(Events::OnGameJoystickUp,
                       std::make_shared<Args::GameJoystickUpEventArgs>(e.position, mStartPosition));
}

void GameJoystickView::ResetKnob() {
  // Restores only the visuals; direction and mStartPosition keep their values, which OnPointerUp
  // still needs after this call.
  if (auto* arrow = mDirection.get()) arrow->transform()->SetLocalEulerAngles(engine::Vector3(0.0f));
  if (auto* touch = mTouch.get()) touch->transform()->SetLocalPosition(engine::Vector3(0.0f));
  if (auto* bg = mBg.get()) bg->SetActive(false);
}

void GameJoystickView::SetScale(float scale) {
  transform()->SetLocalScale(engine::Vector3(scale));
  mRadius *= scale;
}

float GameJoystickView::getAngle(float x, float y) {
  // The field keeps the full precision and the caller gets the truncated value: (0.6, 0.8) stores
  // about 36.8699 and returns 36.86.
  getAngle_angle = Framework::Utilities::JoystickMath::CompassDegrees(x, y);
  return GetFloat2(getAngle_angle);
}

float GameJoystickView::GetFloat1(float v) { return Framework::Utilities::JoystickMath::GetFloat1(v); }
float GameJoystickView::GetFloat2(float v) { return Framework::Utilities::JoystickMath::GetFloat2(v); }
float GameJoystickView::GetFloat3(float v) { return Framework::Utilities::JoystickMath::GetFloat3(v); }

}  // namespace Game::Scripts::Game::UIViews::Joystick
