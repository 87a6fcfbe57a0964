/*
 * Registers each enabled marker with the engine's VisualMarkers set and answers what the drawing
 * code asks of it: its sprite, its animator and its place on an effect's clock. Each frame the set
 * hands its markers to a WorldView, which turns them into shapes. The animator and clock are
 * searched for once and remembered, even when nothing is found, so one added above the marker
 * later goes unnoticed.
 */
#include "engine/render/VisualMarker.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/EffectClock.h"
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
                                      .Field("tile", &VisualMarker::tile)
                                      .Field("travel", &VisualMarker::travel)
                                      .Field("travelTime", &VisualMarker::travelTime)
                                      .Field("pose", &VisualMarker::pose);
  return table;
}

void VisualMarker::OnEnable() {
  // Taken anew at every enable, so a limited duration starts over when the object is shown again.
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

VisualMarker::Travel VisualMarker::TravelAt(double now) const {
  Travel out;
  // Written as a negated test so that a NaN time also counts as no clock.
  if (!(travelTime > 0.0f)) return out;
  if (!clockLooked_) {
    clockLooked_ = true;
    if (EffectClock* c = gameObject()->GetComponentInParent<EffectClock>()) {
      // clock_ is a plain pointer and cannot tell when its component dies, so the same object is
      // also held as a Ref. Once that Ref is empty, clock_ is no longer used and the time since
      // enabling takes over.
      clockOwner_ = Ref<Component>(dynamic_cast<Component*>(c));
      clock_ = c;
    }
  }
  if (const EffectClock* c = clockOwner_.get() ? clock_ : nullptr) {
    out.shown = c->EffectPlaying();
    out.clock = c->EffectTime();
  } else {
    out.clock = static_cast<float>(now - enabledAt_);
  }
  // With a travel of 6 and a travelTime of 2, a clock of 1 gives 0.5 and an offset of 3; from 2
  // seconds on it stays at 6.
  const float k = std::clamp(out.clock / travelTime, 0.0f, 1.0f);
  Vector3 forward = transform()->forward();
  forward.y = 0.0f;
  const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  // A forward that points straight up or down has no flat direction, so the offset stays zero
  // instead of dividing by nearly nothing.
  if (length > 1e-6f) out.offset = forward * (travel * k / length);
  return out;
}

void VisualMarker::OnDisable() {
  if (VisualMarkers* set = engine()->Get<VisualMarkers>()) set->Remove(this);
}

void VisualMarkers::Add(VisualMarker* m) {
  // Adding twice keeps the first place, and that order settles which of two shapes is painted
  // first when nothing else does.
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
  // The builder writes into the caller's list, and Finish must come after the last marker because
  // it sorts what was added.
  WorldView builder(list, view, now);
  AddTo(builder);
  builder.Finish();
}

}  // namespace engine
