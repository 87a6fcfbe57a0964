#include "engine/render/VisualMarker.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/WorldView.h"
#include "engine/template/FieldTable.h"

namespace engine {

const FieldTable& VisualMarker::Schema() {
  static const FieldTable table = FieldTable::Of<VisualMarker>()
                                      .Field("shape", &VisualMarker::shape)
                                      .Field("color", &VisualMarker::color)
                                      .Field("size", &VisualMarker::size)
                                      .Field("label", &VisualMarker::label)
                                      .Field("state", &VisualMarker::state)
                                      .Field("height", &VisualMarker::height)
                                      .Field("angle", &VisualMarker::angle)
                                      .Field("length", &VisualMarker::length)
                                      .Field("thickness", &VisualMarker::thickness)
                                      .Field("fill", &VisualMarker::fill)
                                      .Field("duration", &VisualMarker::duration)
                                      .Field("figure", &VisualMarker::figure)
                                      .Field("accent", &VisualMarker::accent)
                                      .Field("marked", &VisualMarker::marked)
                                      .Field("sprite", &VisualMarker::sprite)
                                      .Field("tile", &VisualMarker::tile);
  return table;
}

void VisualMarker::OnEnable() {
  enabledAt_ = engine()->time().time;
  engine()->GetOrAdd<VisualMarkers>().Add(this);
}

const Sprite* VisualMarker::FindSprite() const {
  if (sprite.empty()) return nullptr;
  const SpriteRegistry* sprites = engine()->Get<SpriteRegistry>();
  return sprites ? sprites->Find(sprite) : nullptr;
}

const Animator* VisualMarker::animator() const {
  if (!animatorLooked_) {
    animatorLooked_ = true;
    if (Animator* a = gameObject()->GetComponentInParent<Animator>()) animator_ = Ref<Animator>(a);
  }
  return animator_.get();
}

void VisualMarker::OnDisable() {
  if (VisualMarkers* set = engine()->Get<VisualMarkers>()) set->Remove(this);
}

void VisualMarkers::Add(VisualMarker* m) {
  if (std::find(markers_.begin(), markers_.end(), m) == markers_.end()) markers_.push_back(m);
}

void VisualMarkers::Remove(VisualMarker* m) { std::erase(markers_, m); }

void VisualMarkers::AddTo(WorldView& view) const {
  for (const VisualMarker* m : markers_) {
    if (m->IsDestroying()) continue;
    if (m->look && !m->look->isActiveAndEnabled()) continue;  // a disabled renderer hides its model
    view.Add(*m);
  }
}

void VisualMarkers::AppendShapes(DrawList& list, const CameraProjection& view, double now) const {
  WorldView builder(list, view, now);
  AddTo(builder);
  builder.Finish();
}

}  // namespace engine
