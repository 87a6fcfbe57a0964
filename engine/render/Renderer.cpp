/*
 * Turns a renderer's material and property block into the tint of a marker's shape. Awake makes
 * the material when an asset is set and claims the nearest marker at or above the object; the
 * marker then calls back through its look pointer while its shapes are built, and OnDestroy gives
 * it up.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/VisualMarker.h"
#include "engine/template/FieldTable.h"

namespace engine {

const FieldTable& Renderer::Schema() {
  static const FieldTable table = FieldTable::Of<Renderer>().Field("material", &Renderer::materialAsset);
  return table;
}

Material& Renderer::material() {
  if (!material_) {
    material_ = materialAsset ? Material::FromAsset(*engine(), *materialAsset) : std::make_shared<Material>();
  }
  return *material_;
}

float Renderer::EffectiveFloat(const std::string& name, float fallback) const {
  if (block_.HasFloat(name)) return block_.GetFloat(name);
  if (material_ && material_->HasProperty(name)) return material_->GetFloat(name);
  return fallback;
}

void Renderer::ApplyLook(WorldShape& shape) const {
  // Reads material_ directly, so a renderer whose material was never made leaves the shape's
  // colour alone.
  if (material_) {
    const Color& m = material_->color;
    shape.color = Color(shape.color.r * m.r, shape.color.g * m.g, shape.color.b * m.b, shape.color.a * m.a);
  }
  // Flags count as on above 0.5; with the dissolve on, a progress of 25 gives 0.25.
  shape.white = EffectiveFloat(kIsWhite) > 0.5f ? 1.0f : 0.0f;
  shape.dissolve =
      EffectiveFloat(kIsDissolve) > 0.5f ? std::clamp(EffectiveFloat(kDissolveProgress) / 100.0f, 0.0f, 1.0f) : 0.0f;
}

void Renderer::Awake() {
  if (materialAsset) material();
  // The model's stand-in is on this object or above it; the first renderer under it tints it.
  VisualMarker* marker = gameObject()->GetComponentInParent<VisualMarker>();
  if (marker && !marker->look) {
    marker->look = this;
    marker_ = Ref<VisualMarker>(marker);
  }
}

void Renderer::OnDestroy() {
  // Clears only its own claim.
  if (VisualMarker* marker = marker_.get(); marker && marker->look == this) marker->look = nullptr;
  marker_ = {};
}

}  // namespace engine
