/*
 * Loads an effect template from the asset store, instantiates it under the given parent, renames
 * the new root and starts its particles.
 */
#include "framework/Utilities/UiEffect.h"

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/template/Template.h"
#include "framework/Utilities/AssetUtility.h"

namespace Framework::Utilities {

engine::GameObject* MakeUiEffect(const char* name, engine::GameObject* parent) {
  auto* store = engine::AssetStore::Current();
  const std::string path = AssetUtility::GetVFXPath("main", name);
  auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  // Checked before anything is instantiated, so a failure here adds nothing to the parent.
  if (!tmpl || !tmpl->doc || !parent) return nullptr;
  auto made = engine::Templates::Instantiate(tmpl->doc, path, parent);
  if (!made.root) return nullptr;
  made.root->SetName(std::string(name) + "(Clone)");
  // The particle system is optional: an effect whose root has none is still returned, just not
  // played here.
  if (auto* ps = made.root->GetComponent<engine::ParticleSystem>()) ps->Play();
  return made.root;
}

}  // namespace Framework::Utilities
