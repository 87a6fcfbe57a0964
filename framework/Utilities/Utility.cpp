/*
 * Answers the geometric questions of combat and places world positions on the interface. The hit
 * tests take the offset from attacker to target and compare its length, or its projection on the
 * attacker's axes, with the skill's ranges; a missing node counts as a miss. The screen
 * conversions go from world to screen through the main camera and from there, if asked, into a
 * rectangle. DialogAlpha stands apart and starts a tween that runs on after the call.
 */
#include "framework/Utilities/Utility.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGeometry.h"
#include "framework/Pool/SceneObjectExtension.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Utilities {

namespace {
constexpr float kRadToDegree = 57.29578f;
// A target exactly on the fan's edge must not fall out through the rounding of acos.
constexpr float kEdgeDegrees = 1e-3f;
}

// Without an engine the answer is `min`, so callers still get a value from their range, though not
// a random one.
int Utility::Random(int min, int max) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) {
    Logger::Error("Utility::Random: no engine runs; answering the lower bound");
    return min;
  }
  return eng->random().Range(min, max);
}

// Quadratic curve: t = 0 gives `start`, t = 1 gives `end`, and t = 0.5 weighs the three points
// 0.25, 0.5 and 0.25. `center` pulls the curve without generally lying on it. t is not clamped, so
// values outside 0 to 1 run past the ends.
engine::Vector3 Utility::GetBezierPoint(float t, const engine::Vector3& start, const engine::Vector3& center,
                                        const engine::Vector3& end) {
  const float u = 1.0f - t;
  return u * u * start + 2.0f * t * u * center + t * t * end;
}

bool Utility::YesInRect(const engine::Transform* attacker, float width, float height,
                        const engine::Transform* attacked) {
  if (!attacker || !attacked) return false;
  const engine::Vector3 d = attacked->position() - attacker->position();
  // Projecting on forward and right leaves out any offset along the attacker's own up axis, unlike
  // the tests that use the full length. With width 2 and height 5, a target 4 ahead and 1.5 aside
  // is hit; one exactly beside the attacker is not.
  const float ahead = glm::dot(d, engine::math::Normalize(attacker->forward()));
  const float side = glm::dot(d, engine::math::Normalize(attacker->right()));
  return ahead > 0.0f && ahead <= height && std::fabs(side) <= width;
}

bool Utility::YesInFan(const engine::Transform* attacker, float skillAngle, float skillDistance,
                       const engine::Transform* attacked) {
  if (!attacker || !attacked) return false;
  const engine::Vector3 d = attacked->position() - attacker->position();
  const float distance = glm::length(d);
  // Written as a negation so that a NaN distance misses too. The limit is exclusive here, while
  // YesInCircle and YesInFan180 include it.
  if (!(distance < skillDistance)) return false;
  // On the attacker's own spot the direction is the zero vector: its dot product with forward is
  // 0, an angle of 90 degrees, so only fans of 180 degrees or more reach it.
  const float cosine = glm::dot(engine::math::Normalize(attacker->forward()), engine::math::Normalize(d));
  // Rounding can push the dot product of two unit vectors just past 1; acos would give NaN.
  const float degrees = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kRadToDegree;
  // The fan opens half to either side: 90 degrees reach 45 left and 45 right of forward.
  return degrees <= skillAngle * 0.5f + kEdgeDegrees;
}

bool Utility::YesInFan180(const engine::Transform* attacker, float skillDistance, const engine::Transform* attacked) {
  if (!attacker || !attacked) return false;
  const engine::Vector3 d = attacked->position() - attacker->position();
  const float ahead = glm::dot(d, engine::math::Normalize(attacker->forward()));
  // The length check rounds off the corners: at skillDistance 5, a target 4 ahead and 4 aside
  // passes the forward check but is about 5.66 away and misses.
  return ahead > 0.0f && ahead <= skillDistance && glm::length(d) <= skillDistance;
}

bool Utility::YesInCircle(const engine::Transform* attacker, float skillDistance, const engine::Transform* attacked) {
  if (!attacker || !attacked) return false;
  return glm::length(attacked->position() - attacker->position()) <= skillDistance;
}

std::vector<engine::Vector3> Utility::ToDrawSectorSolid(const engine::Transform* source,
                                                        const engine::Transform* /*target*/, float angle,
                                                        int pointAmount, float radius) {
  std::vector<engine::Vector3> points;
  if (!source || pointAmount <= 0) return points;
  points.reserve(static_cast<size_t>(pointAmount));
  const engine::Vector3 origin = source->position();
  const engine::Vector3 forward = source->forward();
  const float step = angle / static_cast<float>(pointAmount);
  for (int i = 0; i < pointAmount; ++i) {
    // An angle of 90 with 3 points gives a step of 30 and the directions -45, -15 and 15. The
    // closing edge at +45 is not among the points, nor is the source's position added as a centre.
    const float degrees = step * static_cast<float>(i) - angle / 2.0f;
    points.push_back(engine::math::AngleAxis(degrees, engine::math::Up()) * forward * radius + origin);
  }
  return points;
}

void Utility::DialogAlpha(engine::GameObject* object) {
  auto* group = SceneObjectExtension::AddOrGetComponent<engine::CanvasGroup>(object);
  if (!group) return;
  // Set before the tween is created, so the dialog does not show at its old opacity first.
  group->alpha = 0.0f;
  // The tween outlives this call, and the group may be destroyed meanwhile. Both lambdas therefore
  // test the Ref: reading then answers the final opacity 1, and writing does nothing.
  engine::Ref<engine::CanvasGroup> ref(group);
  engine::tw::FadeTo([ref] { return ref ? ref->alpha : 1.0f; },
                     [ref](float a) {
                       if (ref) ref->alpha = a;
                     },
                     1.0f, 1.0f)
      .SetTarget(group);
}

bool Utility::WorldToUIPoint(const engine::Transform* node, engine::Vector2& screen) {
  if (!node) return false;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    Logger::Error("Utility::WorldToUIPoint: no main camera; the point is not placed");
    return false;
  }
  const engine::Vector3 point = camera->WorldToScreenPoint(node->position());
  // A perspective camera mirrors points behind it onto the screen; they are not on it.
  if (!camera->orthographic && point.z <= 0.0f) return false;
  // Written after all checks have passed, which keeps the caller's value intact on failure.
  screen = {point.x, point.y};
  return true;
}

bool Utility::WorldToUIPoint(const engine::Transform* node, const engine::RectTransform* rect,
                             const engine::Camera* uiCamera, engine::Vector2& local) {
  // A local screen point lets the first overload do the node and camera checks; `local` is handed
  // to the conversion after they succeed. The conversion can still report false itself.
  engine::Vector2 screen;
  if (!rect || !WorldToUIPoint(node, screen)) return false;
  return engine::ui::ScreenPointToLocalPointInRectangle(rect, screen, uiCamera, local);
}

}  // namespace Framework::Utilities
