/*
 * Builds object trees from a loaded template asset by handing its parsed document and path to
 * Templates, with or without a world position and rotation.
 */
#include "engine/assets/AssetRef.h"

namespace engine {

InstantiateResult Instantiate(const TemplateAsset& asset, GameObject* parent) {
  return Templates::Instantiate(asset.doc, asset.path, parent);
}

InstantiateResult Instantiate(const TemplateAsset& asset, GameObject* parent, const Vector3& position,
                              const Quaternion& rotation) {
  return Templates::Instantiate(asset.doc, asset.path, parent, position, rotation);
}

}  // namespace engine
