#pragma once
// A scene object: a named node of the scene tree with a transform, components and children.
// The scene owns root objects; an object owns its components and children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;
class RectTransform;
class Scene;
class Engine;

class GameObject final : public Object {
 public:
  // Creates an empty object under `parent` (a root object of the current engine's scene when null).
  // `rect` gives it a RectTransform for the user interface. Null, with an error logged, when there
  // is neither a parent nor an engine.
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr, bool rect = false);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::string ToString() const override { return name_; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Render layer by name ("Default", "UI", "Master", ...).
  const std::string& layer() const { return layer_; }
  void SetLayer(std::string layer) { layer_ = std::move(layer); }
  void SetLayerRecursively(const std::string& layer);

  // The scene that holds this object, and its engine.
  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  Transform* transform() const { return transform_.get(); }
  RectTransform* rectTransform() const;  // null for a plain transform

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // Re-parents; with worldPositionStays the world placement is kept, else the local one.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  bool IsChildOf(const GameObject* ancestor) const;
  // Descendant by slash path of child names ("Viewport/Content"); null when absent.
  GameObject* Find(std::string_view path) const;
  // First descendant with this name, depth-first, parents before their children.
  GameObject* FindByName(std::string_view name) const;
  // Path from the root, names joined by '/'.
  std::string PathFromRoot() const;

  // Components.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(Attach(std::make_unique<T>(), detail::HooksOf<T>(), true));
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  template <class T>
  T* GetOrAddComponent() {
    if (auto* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
  }
  // This object and its descendants in hierarchy order; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject* o) {
      found = o->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    VisitTree(includeInactive, [&](const GameObject* o) {
      o->GetComponents(out);
      return true;
    });
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // This object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component is added or removed, so look-ups cached per object know to redo.
  uint32_t componentsVersion() const { return componentsVersion_; }

  // Calls the handler registered under `name` on every component of this object; false when none.
  bool SendMessage(const std::string& name, const MessageArg& arg = {});

  // Template this object was instantiated from (so it can be cloned), if any.
  struct Source {
    std::shared_ptr<const void> doc;  // the template document, kept alive
    const void* node = nullptr;       // this object's node in it
    std::string templateName;
  };
  const Source& source() const { return source_; }

  // Internal: attaches a component made elsewhere (the registry), running Awake when `awake`.
  Component* Attach(std::unique_ptr<Component> c, detail::HookSet hooks, bool awake);

 private:
  friend class Scene;
  friend class Templates;
  friend struct TemplateBuilder;
  GameObject(std::string name, Scene& scene);

  // Visits this object and descendants depth-first, parents first, until fn returns false.
  template <class Fn>
  bool VisitTree(bool includeInactive, Fn&& fn) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(this)) return false;
    for (auto& c : children_)
      if (!c->VisitTree(includeInactive, fn)) return false;
    return true;
  }
  void UpdateActiveInHierarchy(bool parentActive);
  void ComponentsChanged();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string layer_ = "Default";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  std::unique_ptr<Transform> transform_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t componentsVersion_ = 0;
  Source source_;
};

// Requests destruction at the end of the frame (or after `delay` seconds of scaled time).
// Idempotent; takes the children with it.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);
// Destroys at once, running every destroy hook.
void DestroyImmediate(GameObject* object);

}  // namespace engine
