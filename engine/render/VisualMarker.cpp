#include "engine/render/VisualMarker.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/template/FieldTable.h"

namespace engine {

const FieldTable& VisualMarker::Schema() {
  static const FieldTable table = FieldTable::Of<VisualMarker>()
                                      .Field("shape", &VisualMarker::shape)
                                      .Field("color", &VisualMarker::color)
                                      .Field("size", &VisualMarker::size)
                                      .Field("label", &VisualMarker::label);
  return table;
}

void VisualMarker::OnEnable() { engine()->GetOrAdd<VisualMarkers>().Add(this); }

void VisualMarker::OnDisable() {
  if (VisualMarkers* set = engine()->Get<VisualMarkers>()) set->Remove(this);
}

void VisualMarkers::Add(VisualMarker* m) {
  if (std::find(markers_.begin(), markers_.end(), m) == markers_.end()) markers_.push_back(m);
}

void VisualMarkers::Remove(VisualMarker* m) { std::erase(markers_, m); }

Vector2 VisualMarkers::ScreenPoint(const Vector3& world, const Vector3& centre, int screenWidth, int screenHeight) {
  const Vector3 p = world - centre;
  return {static_cast<float>(screenWidth) * 0.5f + p.x * kPixelsPerUnit,
          static_cast<float>(screenHeight) * 0.5f + p.z * kPixelsPerUnit};
}

void VisualMarkers::AppendShapes(DrawList& list, const Vector3& centre, int screenWidth, int screenHeight) const {
  for (const VisualMarker* m : markers_) {
    if (m->IsDestroying()) continue;
    if (m->look && !m->look->isActiveAndEnabled()) continue;  // a disabled renderer hides its model
    WorldShape& s = list.shapes.emplace_back();
    s.kind = m->shape == VisualMarker::Shape::Box ? WorldShape::Kind::Box : WorldShape::Kind::Circle;
    s.centre = ScreenPoint(m->transform()->position(), centre, screenWidth, screenHeight);
    s.radius = std::max(2.0f, m->size * kPixelsPerUnit * 0.5f);
    s.color = m->color;
    if (m->look) m->look->ApplyLook(s);
    if (!m->label.empty()) {
      s.labelStart = list.AddText(m->label);
      s.labelLength = static_cast<uint32_t>(m->label.size());
    }
  }
}

}  // namespace engine
