/*
 * Maps points and rectangles between screen, world and local space. Point mapping inverts the
 * rectangle's localToWorld matrix, then either transforms the pixel directly or intersects a
 * camera ray with the rectangle's plane; the containment test builds on that result.
 */
#include "engine/ui/UiGeometry.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {
bool UnderCanvas(const RectTransform* rect) {
  return rect->gameObject()->GetComponentInParent<Canvas>() != nullptr;
}
}  // namespace

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen, const Camera* camera,
                                        Vector2& local) {
  if (!rect) return false;
  glm::mat4 m = rect->localToWorld();
  // A flattened matrix, such as one with zero scale, has no inverse.
  if (std::fabs(glm::determinant(m)) < 1e-12f) return false;
  glm::mat4 inv = glm::inverse(m);
  if (!camera || UnderCanvas(rect)) {
    glm::vec4 p = inv * glm::vec4(screen, 0.0f, 1.0f);
    local = {p.x, p.y};
    return true;
  }
  Vector3 origin, dir;
  camera->ScreenPointToRay(screen, origin, dir);
  Vector3 o = Vector3(inv * glm::vec4(origin, 1.0f));
  // The zero w leaves translation out, because this is a direction.
  Vector3 d = Vector3(inv * glm::vec4(dir, 0.0f));
  if (std::fabs(d.z) < 1e-9f) return false;
  // The rectangle lies in its local plane z = 0. With o.z = 10 and d.z = -2, t is 5.
  float t = -o.z / d.z;
  Vector3 hit = o + d * t;
  local = {hit.x, hit.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screen, const Camera* camera) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect->rect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world) {
  if (!camera) return {world.x, world.y};
  Vector3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

Vector2 ScreenCenter(const RectTransform* rect) {
  Vector3 c[4];
  rect->GetWorldCorners(c);
  // Opposite corners, so the midpoint holds for a rotated rectangle too.
  Vector3 mid = (c[0] + c[2]) * 0.5f;
  return {mid.x, mid.y};
}

Rect CalculateRelativeRectBounds(const RectTransform* root, const RectTransform* child) {
  Vector3 c[4];
  child->GetWorldCorners(c);
  // Starts inverted so the first corner sets both limits. Corners spanning x -20 to 30 and y 5 to
  // 15 give {-20, 5, 50, 10}; a rotated child gets its enclosing box.
  Vector2 lo(1e30f), hi(-1e30f);
  for (auto& w : c) {
    Vector3 p = root->InverseTransformPoint(w);
    lo = glm::min(lo, Vector2(p.x, p.y));
    hi = glm::max(hi, Vector2(p.x, p.y));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine::ui
