#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
// Enabled cameras in the order they were enabled, per engine generation (a new engine starts empty).
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> list;
  static uint64_t generation = 0;
  if (generation != Engine::Generation()) {
    list.clear();
    generation = Engine::Generation();
  }
  return list;
}
}  // namespace

Camera* Camera::main() {
  auto& list = Enabled();
  for (Camera* c : list)
    if (c->gameObject()->tag() == "MainCamera") return c;
  return list.empty() ? nullptr : list.front();
}

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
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

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  Vector3 local = transform()->InverseTransformPoint(world);
  // Undo the transform's scale: a camera's view does not stretch with it.
  Vector3 s = transform()->lossyScale();
  local *= s;
  float x, y;
  if (orthographic) {
    float halfH = std::max(orthographicSize, 1e-6f);
    float halfW = halfH * w / h;
    x = local.x / halfW;
    y = local.y / halfH;
  } else {
    float depth = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    x = local.x / (depth * t * w / h);
    y = local.y / (depth * t);
  }
  return {(x * 0.5f + 0.5f) * w, (y * 0.5f + 0.5f) * h, local.z};
}

void Camera::ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  float nx = screen.x / w * 2.0f - 1.0f;
  float ny = screen.y / h * 2.0f - 1.0f;
  if (orthographic) {
    float halfH = orthographicSize, halfW = halfH * w / h;
    origin = transform()->position() + transform()->right() * (nx * halfW) + transform()->up() * (ny * halfH);
    direction = transform()->forward();
  } else {
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    Vector3 local(nx * t * w / h, ny * t, 1.0f);
    origin = transform()->position();
    direction = math::Normalize(transform()->rotation() * local);
  }
}

}  // namespace engine
