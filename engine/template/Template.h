#pragma once
// Templates: JSON documents describing a tree of objects with their components and fields.
// Views, fighters, maps and effects are all templates. Format of one node:
//
//   {
//     "name": "LoadDialog",              object name (the root defaults to the template's file name)
//     "active": true,                    default true
//     "layer": "UI", "tag": "Player",
//     "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z],
//     "rect": { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//               "pos": [x, y], "size": [w, h] },     a RectTransform (anchored position, size delta)
//     "components": [ { "type": "Image", "color": "#FFFFFFFF", ... } ],
//     "children": [ node, ... ],
//     "template": "assets/main/ui/Cell"  an instance of another template in this place; the node's
//                                        own keys (name, placement, active) override its root's
//   }
//
// Component fields are read by the component's Read(Fields&). A reference to another object of the
// same template is its path from the template root ("Bar/Fill", "." for the root, "" for none).
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InstantiateContext;

// The fields of one component in a template.
class Fields {
 public:
  Fields(const nlohmann::json& node, InstantiateContext& ctx, GameObject* object);

  bool Has(std::string_view key) const;
  // Each Get leaves `out` as it is when the key is absent and throws FieldError on a wrong type.
  void Get(std::string_view key, bool& out) const;
  void Get(std::string_view key, int& out) const;
  void Get(std::string_view key, int64_t& out) const;
  void Get(std::string_view key, float& out) const;
  void Get(std::string_view key, double& out) const;
  void Get(std::string_view key, std::string& out) const;
  void Get(std::string_view key, Vector2& out) const;
  void Get(std::string_view key, Vector3& out) const;
  void Get(std::string_view key, Color& out) const;  // "#RRGGBB[AA]" or [r, g, b, a] in 0..1
  void Get(std::string_view key, std::vector<int>& out) const;
  void Get(std::string_view key, std::vector<float>& out) const;
  void Get(std::string_view key, std::vector<std::string>& out) const;
  // An enumeration stored as one of the given names (or its index as a number).
  void GetEnum(std::string_view key, int& out, std::initializer_list<const char*> names) const;
  const nlohmann::json* Raw(std::string_view key) const;

  // References to objects of the same template, resolved once the whole tree exists (before Awake).
  void GetObject(std::string_view key, Ref<GameObject>& out);
  template <class T>
  void GetRef(std::string_view key, Ref<T>& out) {
    DeferRef(key, [&out](GameObject* o) {
      T* t = o ? o->GetComponent<T>() : nullptr;
      out = Ref<T>(t);
      return o == nullptr || t != nullptr;
    });
  }
  template <class T>
  void GetRefs(std::string_view key, std::vector<Ref<T>>& out) {
    DeferRefList(key, out.size(), [&out](size_t i, GameObject* o) {
      if (out.size() <= i) out.resize(i + 1);
      T* t = o ? o->GetComponent<T>() : nullptr;
      out[i] = Ref<T>(t);
      return o == nullptr || t != nullptr;
    });
  }
  void GetObjects(std::string_view key, std::vector<Ref<GameObject>>& out);

 private:
  [[noreturn]] void Fail(std::string_view key, std::string_view expected) const;
  int64_t WholeNumber(std::string_view key, const nlohmann::json& v, int64_t lo, int64_t hi) const;
  void DeferRef(std::string_view key, std::function<bool(GameObject*)> bind);
  void DeferRefList(std::string_view key, size_t, std::function<bool(size_t, GameObject*)> bind);

  const nlohmann::json& node_;
  InstantiateContext& ctx_;
  GameObject* object_;
};

// Makes components by type name for templates.
class ComponentRegistry {
 public:
  using Factory = std::function<Component*(GameObject*)>;
  template <class T>
  static void Register(const std::string& name) {
    Add(name, [](GameObject* o) { return o->Attach(std::make_unique<T>(), detail::HookMaskOf<T>(), false); });
  }
  static void Add(const std::string& name, Factory factory);
  static bool Has(const std::string& name);
  // Attaches a new component without running Awake (the instantiation runs it later); null if unknown.
  static Component* Create(const std::string& name, GameObject* object);
};

struct InstantiateResult {
  GameObject* root = nullptr;
  std::string error;  // empty on success
};

class Templates {
 public:
  // Loads a template document by asset path (set by whoever owns the asset store).
  using Loader = std::function<std::shared_ptr<const nlohmann::json>(const std::string& path)>;
  static void SetLoader(Loader loader);

  // Builds the tree under `parent` with the template's local placement and runs the hooks.
  // On error nothing is left in the scene, the error (naming template and object) is logged and returned.
  static InstantiateResult Instantiate(std::shared_ptr<const nlohmann::json> doc, const std::string& templateName,
                                       GameObject* parent = nullptr);
  // Loads by asset path through the loader, then instantiates.
  static InstantiateResult InstantiatePath(const std::string& path, GameObject* parent = nullptr);
  // A new copy of an object that was made from a template (its source node); null otherwise.
  static GameObject* Clone(const GameObject* original, GameObject* parent);
  // Same, placed at a world position and rotation.
  static GameObject* Clone(const GameObject* original, GameObject* parent, const Vector3& position,
                           const Quaternion& rotation);
};

}  // namespace engine
