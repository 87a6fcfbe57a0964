/*
 * Keeps the shaders an engine knows, stores named values in flat lists, and builds materials from
 * JSON assets. FromAsset reads the document field by field, resolving the shader through the
 * Shaders service and textures through the asset store. A bad field leaves its default and does
 * not stop the rest.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Shaders::Shaders() {
  for (const char* n : {kWizardShader, "Standard", "Unlit/Texture", "UI/Default", "UI/Grey", "Particles/Additive"})
    Add(n);
}

// Adding a known name returns the existing entry. Materials keep raw pointers to shaders, so each
// one is allocated on its own and does not move when the vector grows.
const Shader& Shaders::Add(const std::string& name) {
  if (const Shader* s = Find(name)) return *s;
  shaders_.push_back(std::make_unique<Shader>(Shader{name}));
  return *shaders_.back();
}

const Shader* Shaders::Find(const std::string& name) const {
  for (const auto& s : shaders_)
    if (s->name == name) return s.get();
  return nullptr;
}

// Creates the service on first use, so the built-in names are known without any set-up call.
const Shader* Shaders::Find(Engine& engine, const std::string& name) {
  const Shader* s = engine.GetOrAdd<Shaders>().Find(name);
  if (!s) Log::Warning("shader \"" + name + "\" not found");
  return s;
}

// Overwrites in place, so a name occurs at most once.
void PropertySet::SetFloat(const std::string& name, float value) {
  for (auto& [n, v] : floats_)
    if (n == name) {
      v = value;
      return;
    }
  floats_.emplace_back(name, value);
}

float PropertySet::GetFloat(const std::string& name, float fallback) const {
  for (const auto& [n, v] : floats_)
    if (n == name) return v;
  return fallback;
}

bool PropertySet::HasFloat(const std::string& name) const {
  for (const auto& [n, v] : floats_)
    if (n == name) return true;
  return false;
}

void PropertySet::SetTexture(const std::string& name, std::shared_ptr<TextureAsset> texture) {
  for (auto& [n, t] : textures_)
    if (n == name) {
      t = std::move(texture);
      return;
    }
  textures_.emplace_back(name, std::move(texture));
}

// Null means either an unknown name or a name stored with a null texture.
std::shared_ptr<TextureAsset> PropertySet::GetTexture(const std::string& name) const {
  for (const auto& [n, t] : textures_)
    if (n == name) return t;
  return nullptr;
}

// Never returns null: a document that is not an object yields a material with just its name.
std::shared_ptr<Material> Material::FromAsset(Engine& engine, const MaterialAsset& asset) {
  auto m = std::make_shared<Material>();
  const nlohmann::json& doc = asset.doc;
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path becomes the name.
  m->name = asset.path.substr(asset.path.rfind('/') + 1);
  const std::string where = "material " + asset.path;
  if (!doc.is_object()) {
    Log::Error(where + " is not a JSON object");
    return m;
  }
  if (auto s = doc.find("shader"); s != doc.end() && s->is_string()) {
    m->shader_ = Shaders::Find(engine, s->get<std::string>());
  }
  if (auto c = doc.find("color"); c != doc.end()) {
    Color col;
    if (c->is_string() && ParseColor(c->get<std::string>().c_str(), col))
      m->color = col;
    else
      Log::Error(where + ": \"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
  }
  if (auto f = doc.find("floats"); f != doc.end() && f->is_object()) {
    for (auto it = f->begin(); it != f->end(); ++it) {
      if (it->is_number())
        m->SetFloat(it.key(), it->get<float>());
      else
        Log::Error(where + ": float \"" + it.key() + "\" is not a number");
    }
  }
  if (auto t = doc.find("textures"); t != doc.end() && t->is_object()) {
    AssetStore* store = engine.Get<AssetStore>();
    for (auto it = t->begin(); it != t->end(); ++it) {
      // Skipped without a log line, also when the engine has no asset store.
      if (!it->is_string() || !store) continue;
      m->SetTexture(it.key(), store->Load<TextureAsset>(it->get<std::string>()));
    }
  }
  return m;
}

}  // namespace engine
