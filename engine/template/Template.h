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
// A component's fields are described once, by its field table (FieldTable.h), which the registry
// finds as `static const FieldTable& Schema()` on the registered type. A reference to another
// object of the same template is its path from the template root ("Bar/Fill", "." for the root,
// "" for none).
//
// The component registry and the template loader belong to one engine: templates instantiated
// while an engine runs use its registrations only.
#include <concepts>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

class Engine;
class FieldTable;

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
  // Reads a value by the value codec (ValueCodec.h, template form); defined in FieldTable.h.
  // Leaves `out` as it is when the key is absent and throws FieldError on a wrong type or range.
  template <class V>
  void Get(std::string_view key, V& out) const;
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
    DeferRefList(key, [&out](size_t i, GameObject* o) {
      if (out.size() <= i) out.resize(i + 1);
      T* t = o ? o->GetComponent<T>() : nullptr;
      out[i] = Ref<T>(t);
      return o == nullptr || t != nullptr;
    });
  }
  void GetObjects(std::string_view key, std::vector<Ref<GameObject>>& out);

 private:
  [[noreturn]] void Fail(std::string_view key, std::string_view expected) const;
  void DeferRef(std::string_view key, std::function<bool(GameObject*)> bind);
  void DeferRefList(std::string_view key, std::function<bool(size_t, GameObject*)> bind);

  const nlohmann::json& node_;
  InstantiateContext& ctx_;
  GameObject* object_;
};

// Makes components by type name for templates: a service of one engine.
class ComponentRegistry {
 public:
  using Factory = std::function<Component*(GameObject*)>;
  struct Entry {
    std::string name;
    std::type_index type;
    Factory create;  // attaches a new component without running Awake
    const FieldTable* fields = nullptr;  // null: the type has no template fields
  };

  // The registry of `engine`, made on first use.
  static ComponentRegistry& Of(Engine& engine);

  template <class T>
  void Register(const std::string& name) {
    const FieldTable* fields = nullptr;
    if constexpr (requires { { T::Schema() } -> std::same_as<const FieldTable&>; }) fields = &T::Schema();
    Add(name, typeid(T), [](GameObject* o) { return o->Attach(std::make_unique<T>(), detail::HooksOf<T>(), false); },
        fields);
  }
  void Add(const std::string& name, std::type_index type, Factory factory, const FieldTable* fields);
  bool Has(const std::string& name) const { return Find(name) != nullptr; }
  const Entry* Find(const std::string& name) const;
  // The entry a live component was made by (the first name its type was registered under).
  const Entry* FindType(std::type_index type) const;

 private:
  std::unordered_map<std::string, Entry> byName_;
  std::unordered_map<std::type_index, std::string> byType_;
};

struct InstantiateResult {
  GameObject* root = nullptr;
  std::string error;  // empty on success
};

// Templates are built with the registry and loader of the current engine.
class Templates {
 public:
  // Loads a template document by asset path (set by whoever owns the engine's asset store).
  using Loader = std::function<std::shared_ptr<const nlohmann::json>(const std::string& path)>;
  static void SetLoader(Engine& engine, Loader loader);

  // Builds the tree under `parent` with the template's local placement and runs the hooks.
  // On error nothing is left in the scene, the error (naming template and object) is logged and returned.
  static InstantiateResult Instantiate(std::shared_ptr<const nlohmann::json> doc, const std::string& templateName,
                                       GameObject* parent = nullptr);
  // Loads by asset path through the loader, then instantiates.
  static InstantiateResult InstantiatePath(const std::string& path, GameObject* parent = nullptr);
  // Same, the root placed at a world position and rotation before any hook runs.
  static InstantiateResult Instantiate(std::shared_ptr<const nlohmann::json> doc, const std::string& templateName,
                                       GameObject* parent, const Vector3& position, const Quaternion& rotation);

  // A new copy of a live object that was made from a template, appended under `parent`. It is
  // built from the object as it is now, not from the template: names, active flags, layer, tag,
  // local placement and rectangle, every component (by its registered type, with its enabled
  // flag and the current values of its described fields) and the children in order. References
  // into the copied tree point at the copies; references outside it stay as they are. State
  // that is not a described field (caches, listeners, routines, anything set up in Awake) is
  // not copied: the hooks run on the copy as on an instantiation, once the whole copy exists.
  // Null, with a logged error, when the object was not made from a template or carries a
  // component whose type is not registered.
  static GameObject* Clone(const GameObject* original, GameObject* parent);
  // Same, placed at a world position and rotation.
  static GameObject* Clone(const GameObject* original, GameObject* parent, const Vector3& position,
                           const Quaternion& rotation);
};

}  // namespace engine
