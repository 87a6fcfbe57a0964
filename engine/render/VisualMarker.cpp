#include "engine/render/VisualMarker.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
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

void VisualMarkers::AppendShapes(DrawList& list, const Vector3& centre, int screenWidth, int screenHeight) const {
  for (const VisualMarker* m : markers_) {
    if (m->IsDestroying()) continue;
    Vector3 p = m->transform()->position() - centre;
    WorldShape& s = list.shapes.emplace_back();
    s.kind = m->shape == VisualMarker::Shape::Box ? WorldShape::Kind::Box : WorldShape::Kind::Circle;
    s.centre = {static_cast<float>(screenWidth) * 0.5f + p.x * kPixelsPerUnit,
                static_cast<float>(screenHeight) * 0.5f + p.z * kPixelsPerUnit};
    s.radius = std::max(2.0f, m->size * kPixelsPerUnit * 0.5f);
    s.color = m->color;
    if (!m->label.empty()) {
      s.labelStart = list.AddText(m->label);
      s.labelLength = static_cast<uint32_t>(m->label.size());
    }
  }
}

}  // namespace engine
