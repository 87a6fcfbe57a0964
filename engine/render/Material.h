#pragma once
// Materials as the game drives them: a shader found by name, named float properties, a colour and
// named textures ("_MainTex"). A renderer draws with its material's values, overridden by its own
// property block (a set of values kept per renderer, applied whole).
//
// A material asset (".mat", JSON):
//   { "shader": "GameApp/Wizard", "color": "#FFFFFF", "floats": { "_IsWhite": 0 },
//     "textures": { "_MainTex": "assets/game/texture/lead" } }
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Math.h"

namespace engine {

class Engine;

// The shader of the game's fighters: a white flash and a dissolve driven by these floats.
inline constexpr const char* kWizardShader = "GameApp/Wizard";
inline constexpr const char* kIsWhite = "_IsWhite";
inline constexpr const char* kIsDissolve = "_IsDissolve";
inline constexpr const char* kDissolveProgress = "_DissolveProgress";  // 0 to 100
inline constexpr const char* kMainTex = "_MainTex";

struct Shader {
  std::string name;
};

// The shaders one engine knows (an engine service); Find answers null for any other name.
class Shaders {
 public:
  Shaders();
  static const Shader* Find(Engine& engine, const std::string& name);
  const Shader* Find(const std::string& name) const;
  const Shader& Add(const std::string& name);

 private:
  std::vector<std::unique_ptr<Shader>> shaders_;
};

// Named floats and textures; a handful each, so a flat list beats a map.
class PropertySet {
 public:
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  bool HasFloat(const std::string& name) const;
  void SetTexture(const std::string& name, std::shared_ptr<TextureAsset> texture);
  std::shared_ptr<TextureAsset> GetTexture(const std::string& name) const;
  void Clear() {
    floats_.clear();
    textures_.clear();
  }
  bool isEmpty() const { return floats_.empty() && textures_.empty(); }
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

 private:
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, std::shared_ptr<TextureAsset>>> textures_;
};

class MaterialPropertyBlock : public PropertySet {};

class Material {
 public:
  Material() = default;
  explicit Material(const Shader* shader) : shader_(shader) {}

  // A material made from its asset; an unknown shader is logged and left empty. Textures are
  // loaded through the engine's asset store.
  static std::shared_ptr<Material> FromAsset(Engine& engine, const MaterialAsset& asset);

  std::string name;
  Color color = Color::White();

  const Shader* shader() const { return shader_; }
  void SetShader(const Shader* shader) { shader_ = shader; }
  PropertySet& properties() { return properties_; }
  const PropertySet& properties() const { return properties_; }
  void SetFloat(const std::string& n, float v) { properties_.SetFloat(n, v); }
  float GetFloat(const std::string& n) const { return properties_.GetFloat(n); }
  bool HasProperty(const std::string& n) const { return properties_.HasFloat(n); }
  void SetTexture(const std::string& n, std::shared_ptr<TextureAsset> t) { properties_.SetTexture(n, std::move(t)); }
  std::shared_ptr<TextureAsset> mainTexture() const { return properties_.GetTexture(kMainTex); }

 private:
  const Shader* shader_ = nullptr;
  PropertySet properties_;
};

}  // namespace engine
