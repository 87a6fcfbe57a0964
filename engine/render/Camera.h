#pragma once
// A camera: projects world points to the screen of its engine. The main camera is the first
// enabled one tagged "MainCamera", else the first enabled one; each engine has its own.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Engine;

// World to screen for one frame: the camera's place, its lens and the screen, taken once, so the
// world's drawing and WorldToScreenPoint project every point the same way.
struct CameraProjection {
  Vector3 position{0.0f};
  Quaternion inverseRotation{1, 0, 0, 0};
  bool orthographic = false;
  float tanHalfFov = 0.5773503f;  // vertical
  float orthographicSize = 5.0f;
  float nearPlane = 0.3f;
  float width = 1, height = 1;

  Vector3 ToView(const Vector3& world) const { return inverseRotation * (world - position); }
  // Screen pixels (origin bottom-left) and, in z, the distance in front of the camera.
  Vector3 ViewToScreen(const Vector3& view) const;
  Vector3 ToScreen(const Vector3& world) const { return ViewToScreen(ToView(world)); }
  // The view with no camera in the scene: above and behind the origin, looking down at it.
  static CameraProjection Default(int width, int height);
};

class Camera final : public Component {
 public:
  // The current engine's main camera (null without an engine or camera), or `engine`'s.
  static Camera* main();
  static Camera* main(const Engine& engine);

  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  // Screen pixels (origin bottom-left) and, in z, the distance in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // This frame's projection onto the engine's screen.
  CameraProjection Projection() const;
  // A ray from the camera through a screen point: origin and unit direction.
  void ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const;

  static const FieldTable& Schema();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
