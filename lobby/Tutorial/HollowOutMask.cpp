/*
 * Keeps a cover mesh in step with a target that may move. On each frame Refresh measures the
 * target in the mask's space, SetHole stores the bounds and Rebuild makes the mesh. After the
 * first build the mesh is made again only when the hole or the mask's own rectangle has changed,
 * so a still target costs a measurement but no rebuild.
 */
#include "lobby/Tutorial/HollowOutMask.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"

namespace {
struct HollowOutSlot {
  engine::Ref<HollowOutMask> current;
};
}  // namespace

const engine::FieldTable& HollowOutMask::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<HollowOutMask>().Field("_target", &HollowOutMask::_target);
  return table;
}

HollowOutMask* HollowOutMask::Instance() {
  auto* e = engine::Engine::Current();
  auto* slot = e ? e->Get<HollowOutSlot>() : nullptr;
  return slot ? slot->current.get() : nullptr;
}

void HollowOutMask::Awake() {
  gameObject()->engine().GetOrAdd<HollowOutSlot>().current = engine::Ref<HollowOutMask>(this);
  auto* mesh = gameObject()->GetComponent<engine::MeshGraphic>();
  if (!mesh) mesh = gameObject()->AddComponent<engine::MeshGraphic>();
  mesh_ = engine::Ref<engine::MeshGraphic>(mesh);
  Refresh();
}

void HollowOutMask::Update() {
  _canRefresh = true;
  Refresh();
}

void HollowOutMask::SetTarget(engine::GameObject* target) {
  _canRefresh = true;
  _target = engine::Ref<engine::GameObject>(target);
  Refresh();
}

void HollowOutMask::Refresh() {
  if (!_canRefresh) return;
  _canRefresh = false;
  const auto* rt = _target.get() ? _target->rectTransform() : nullptr;
  // A target that is gone or has no rectangle closes the hole again.
  if (!rt) {
    SetHole(engine::Vector3(0.0f), engine::Vector3(0.0f));
    Rebuild();
    return;
  }
  // The target's bounds in this mask's own space.
  engine::Vector3 corners[4];
  rt->GetWorldCorners(corners);
  // The inverted start lets the first corner set both ends. Taking the extremes of all four keeps
  // the hole upright even when the target is rotated.
  engine::Vector3 lo(1e30f), hi(-1e30f);
  for (const auto& c : corners) {
    const engine::Vector3 p = gameObject()->transform()->InverseTransformPoint(c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  SetHole(lo, hi);
  Rebuild();
}

void HollowOutMask::SetHole(engine::Vector3 min, engine::Vector3 max) {
  // Equal bounds leave built_ alone, which is what lets Rebuild return early.
  if (min == _targetMin && max == _targetMax) return;
  _targetMin = min;
  _targetMax = max;
  built_ = false;
}

void HollowOutMask::Rebuild() {
  auto* mesh = mesh_.get();
  const auto* own = gameObject()->rectTransform();
  // built_ stays false on this path, so a later frame tries again.
  if (!mesh || !own) return;
  const engine::Rect r = own->rect();
  if (built_ && r == builtFor_) return;
  built_ = true;
  builtFor_ = r;
  const bool noHole = _targetMin == engine::Vector3(0.0f) && _targetMax == engine::Vector3(0.0f);
  if (noHole) {
    mesh->vertices = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->raycastFilter = nullptr;  // every touch on the cover is caught
    return;
  }
  // Bounds from (10, 20) to (110, 70) give a hole at (10, 20), 100 wide and 50 high.
  mesh->SetRectangleWithHole(r, engine::Rect{_targetMin.x, _targetMin.y, _targetMax.x - _targetMin.x,
                                             _targetMax.y - _targetMin.y});
}
