#pragma once
// Renderers: what draws a model with a material. The window shows a model by its stand-in shape
// (VisualMarker on the model or above the renderer); the renderer's material and property block
// tint that shape, and the fighters' shader values show there: "_IsWhite" flashes it white and
// "_IsDissolve" with "_DissolveProgress" (0 to 100) dissolves it away. A disabled renderer hides
// its shape.
#include <memory>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/VisualMarker.h"

namespace engine {

struct WorldShape;

class Renderer : public Component {
 public:
  AssetRef<MaterialAsset> materialAsset;  // template field "material"

  static const FieldTable& Schema();

  // This renderer's own material, made from the asset (or plain) on first use.
  Material& material();
  // The material as shared by the asset's users (the same one as material() here).
  const Material* sharedMaterial() const { return material_.get(); }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  // The renderer's own values, replacing the previous block whole; they win over the material's.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  bool HasPropertyBlock() const { return !block_.isEmpty(); }
  // A float as drawn: the block's value, else the material's, else `fallback`.
  float EffectiveFloat(const std::string& name, float fallback = 0.0f) const;

  // Tints the stand-in shape with the material's colour, flash and dissolve.
  void ApplyLook(WorldShape& shape) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<Material> material_;
  MaterialPropertyBlock block_;
  Ref<VisualMarker> marker_;
};

class MeshRenderer final : public Renderer {};
// The renderer of a skinned model (a fighter's body): the first one in a model's children is the
// one the hit flash and the dissolve drive.
class SkinnedMeshRenderer final : public Renderer {};

}  // namespace engine
