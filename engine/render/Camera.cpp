/*
 * Tracks the enabled cameras of each engine and converts between world points and screen pixels.
 * Enabling or disabling a camera edits a list kept in its engine, which the main-camera lookup
 * reads. A projection copies transform, lens and screen size, then takes points through view space
 * to pixels; the ray function runs that mapping backwards from the camera's live values.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/core/Transform.h"
#include "engine/render/ScreenSize.h"

namespace engine {
namespace {
// The engine's enabled cameras, in the order they were enabled.
struct EnabledCameras {
  // Bare pointers: a camera must leave through OnDisable before it is destroyed, or a lookup would
  // read freed memory.
  std::vector<Camera*> list;
};
}  // namespace

Camera* Camera::main() {
  Engine* e = Engine::Current();
  return e ? main(*e) : nullptr;
}

Camera* Camera::main(const Engine& engine) {
  const EnabledCameras* cams = engine.Get<EnabledCameras>();
  if (!cams) return nullptr;
  for (Camera* c : cams->list)
    if (c->gameObject()->tag() == "MainCamera") return c;
  return cams->list.empty() ? nullptr : cams->list.front();
}

void Camera::OnEnable() { engine()->GetOrAdd<EnabledCameras>().list.push_back(this); }
void Camera::OnDisable() {
  if (auto* cams = engine()->Get<EnabledCameras>())
    cams->list.erase(std::remove(cams->list.begin(), cams->list.end(), this), cams->list.end());
}

const FieldTable& Camera::Schema() {
  static const FieldTable table = FieldTable::Of<Camera>()
                                      .Field("fieldOfView", &Camera::fieldOfView)
                                      .Field("orthographic", &Camera::orthographic)
                                      .Field("orthographicSize", &Camera::orthographicSize)
                                      .Field("near", &Camera::nearClipPlane)
                                      .Field("far", &Camera::farClipPlane);
  return table;
}

// Dividing by the view's half extents gives -1 to 1 across the screen, which is then stretched to
// pixels. With tanHalfFov 1 on 800 by 600, view point (1, 0, 2) gives x 0.375, y 0 and lands at
// (550, 300).
Vector3 CameraProjection::ViewToScreen(const Vector3& local) const {
  float x, y;
  if (orthographic) {
    float halfH = std::max(orthographicSize, 1e-6f);
    float halfW = halfH * width / height;
    x = local.x / halfW;
    y = local.y / halfH;
  } else {
    // Near-zero depths of either sign become +1e-6, so the division holds. Larger negative depths
    // stay, so a point behind the camera comes out mirrored; its negative z tells it apart.
    float depth = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
    x = local.x / (depth * tanHalfFov * width / height);
    y = local.y / (depth * tanHalfFov);
  }
  return {(x * 0.5f + 0.5f) * width, (y * 0.5f + 0.5f) * height, local.z};
}

CameraProjection CameraProjection::Default(int width, int height) {
  CameraProjection p;
  p.position = {0.0f, 11.0f, -9.0f};
  p.inverseRotation = glm::conjugate(math::LookRotation(Vector3(0.0f, 1.0f, 0.0f) - p.position));
  p.tanHalfFov = std::tan(40.0f * 0.5f * kDeg2Rad);
  p.width = static_cast<float>(std::max(width, 1));
  p.height = static_cast<float>(std::max(height, 1));
  return p;
}

CameraProjection Camera::Projection() const {
  const ScreenSize size = ScreenSize::Of(*engine());
  CameraProjection p;
  p.position = transform()->position();
  // The conjugate is the inverse only for a unit quaternion, so normalize comes first.
  p.inverseRotation = glm::conjugate(glm::normalize(transform()->rotation()));
  p.orthographic = orthographic;
  p.tanHalfFov = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  p.orthographicSize = orthographicSize;
  p.nearPlane = nearClipPlane;
  // At least 1, because ViewToScreen divides by both sizes.
  p.width = static_cast<float>(std::max(size.width, 1));
  p.height = static_cast<float>(std::max(size.height, 1));
  return p;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return Projection().ToScreen(world); }

void Camera::ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const {
  const ScreenSize size = ScreenSize::Of(*engine());
  const float w = static_cast<float>(size.width);
  const float h = static_cast<float>(size.height);
  float nx = screen.x / w * 2.0f - 1.0f;
  float ny = screen.y / h * 2.0f - 1.0f;
  if (orthographic) {
    float halfH = orthographicSize, halfW = halfH * w / h;
    // Orthographic rays are parallel: the screen point shifts the origin, not the direction.
    origin = transform()->position() + transform()->right() * (nx * halfW) + transform()->up() * (ny * halfH);
    direction = transform()->forward();
  } else {
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // The view-space point at depth 1. With a 90 degree field of view on 800 by 600, pixel (550,
    // 300) has nx 0.375 and gives (0.5, 0, 1).
    Vector3 local(nx * t * w / h, ny * t, 1.0f);
    origin = transform()->position();
    direction = math::Normalize(transform()->rotation() * local);
  }
}

}  // namespace engine
