#pragma once
// Geometry of the combat code: hit-area tests of attacks, the Bezier point of flights, fan
// outlines, unit conversions of configuration values and the shared random draw.
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace Framework::Utilities {

class Utility {
 public:
  // Integer in [min, max) from the engine's one seeded random source.
  static int Random(int min, int max);

  static engine::Vector3 GetBezierPoint(float t, const engine::Vector3& start, const engine::Vector3& center,
                                        const engine::Vector3& end);

  // A box ahead of the attacker: 0 < ahead <= height and |sideways| <= width (the half-width).
  static bool YesInRect(const engine::Transform* attacker, float width, float height,
                        const engine::Transform* attacked);
  // A fan of `skillAngle` degrees: distance < skillDistance and the angle off the attacker's
  // forward direction at most half the fan. A target standing on the attacker lies at 90 degrees.
  static bool YesInFan(const engine::Transform* attacker, float skillAngle, float skillDistance,
                       const engine::Transform* attacked);
  // The half-disc ahead: 0 < ahead <= skillDistance and distance <= skillDistance.
  static bool YesInFan180(const engine::Transform* attacker, float skillDistance, const engine::Transform* attacked);
  static bool YesInCircle(const engine::Transform* attacker, float skillDistance, const engine::Transform* attacked);

  // Milliseconds of the configuration to seconds.
  static float NormalizeNumber(int val) { return static_cast<float>(val) / 1000.0f; }
  // Hundredths of a world unit to world units.
  static float NormalizeDistance(int val) { return static_cast<float>(val) / 100.0f; }
  static float NormalizeDistance(float val) { return val / 100.0f; }

  // `pointAmount` points of a fan's outline: the source's forward turned about the vertical axis
  // from -angle/2 in steps of angle/pointAmount, scaled by `radius`, from the source's position.
  // `target` is not used.
  static std::vector<engine::Vector3> ToDrawSectorSolid(const engine::Transform* source,
                                                        const engine::Transform* target, float angle,
                                                        int pointAmount, float radius);

  // The node's position on the screen (pixels, origin bottom-left) through the main camera, for
  // bars, numbers and warnings over actors. False, with `screen` untouched, without a node or a
  // main camera, or when the node lies behind the camera (its projection would be mirrored).
  static bool WorldToUIPoint(const engine::Transform* node, engine::Vector2& screen);
  // The same point as a local point of `rect` (the HUD's rectangle) seen through `uiCamera`
  // (null: the rectangle is drawn straight over the screen).
  static bool WorldToUIPoint(const engine::Transform* node, const engine::RectTransform* rect,
                             const engine::Camera* uiCamera, engine::Vector2& local);

  // Fades a dialog in: its group opacity set to 0 at once and taken to 1 over one second.
  static void DialogAlpha(engine::GameObject* object);
};

}  // namespace Framework::Utilities
