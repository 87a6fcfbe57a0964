/*
 * Keeps the object tree. An object owns its children and components, roots belong to the Scene,
 * and parent_ is a plain back pointer; moving an object passes its owning pointer from one list to
 * another, so its address stays the same. Changes of activity flow down through
 * UpdateActiveInHierarchy, which has the scene awake, enable or disable the components. Hooks may
 * change the tree meanwhile, so such walks go by index. Destruction requests are passed on to the
 * object's own scene.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"

namespace engine {

// Leaves transform_ empty. Create fills it before linking the object, because the other methods
// use it unchecked.
GameObject::GameObject(std::string name, Scene& scene) : scene_(&scene), name_(std::move(name)) {
  Adopt(scene.engine());
}

Engine& GameObject::engine() const { return scene_->engine(); }

// When a parent is being destroyed, it clears children_ in its destructor body, so its transform_
// still exists for each child to mark.
GameObject::~GameObject() {
  if (parent_) parent_->transform_->MarkChanged();  // the user interface redraws without us
  // Children first, then components, so nothing outlives what it points at.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent, bool rect) {
  Engine* current = Engine::Current();
  // The parent's scene wins over the current engine's, so a child always lands in the same scene
  // as its parent.
  Scene* scene = parent ? parent->scene_ : current ? &current->scene() : nullptr;
  if (!scene) {
    Log::Error("GameObject::Create: no engine runs; \"" + name + "\" was not made");
    return nullptr;
  }
  std::unique_ptr<GameObject> o(new GameObject(std::move(name), *scene));
  if (rect)
    o->transform_ = std::make_unique<RectTransform>(o.get());
  else
    o->transform_ = std::make_unique<Transform>(o.get());
  GameObject* raw = o.get();
  if (parent) {
    o->parent_ = parent;
    // Copied without running hooks, as the new object has no components yet.
    o->activeInHierarchy_ = parent->activeInHierarchy_;
    // Only objects under a RectTransform inherit the layer: a child made below a "UI" rect starts
    // in "UI", one below a plain transform in "Default".
    if (parent->rectTransform() && o->layer_ == "Default") o->layer_ = parent->layer_;
    parent->children_.push_back(std::move(o));
    if (RectTransform* rt = raw->rectTransform()) rt->SyncLocalPosition();
  } else {
    scene->AddRoot(std::move(o));
  }
  raw->transform_->MarkChanged();
  return raw;
}

RectTransform* GameObject::rectTransform() const { return transform_->asRect(); }

// Under an inactive parent this changes only the object's own flag; the hooks run when the parent
// becomes active. A root counts as having an active parent.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  transform_->MarkChanged();
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Stops the descent too: the children depend on this flag, so an unchanged value means nothing
  // below changes.
  if (now == activeInHierarchy_) return;
  // Set before the hooks, so they read the new state and a nested SetActive compares against it.
  activeInHierarchy_ = now;
  Scene& scene = *scene_;
  // Hooks may add components or children; walk by index and re-read sizes.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->IsDestroying()) continue;
    if (now)
      scene.AwakeAndEnable(c);
    else
      scene.Disable(c);
    if (activeInHierarchy_ != now) return;  // a hook flipped us again; that call did the rest
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
}

void GameObject::SetLayerRecursively(const std::string& layer) {
  layer_ = layer;
  for (auto& c : children_) c->SetLayerRecursively(layer);
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return scene_->RootIndex(this);
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return -1;
}

// The index is the final position, counted with the object taken out: in A, B, C, D, moving A to 2
// gives B, C, A, D. Out-of-range values are clamped for a child.
void GameObject::SetSiblingIndex(int index) {
  if (!parent_) {
    scene_->MoveRoot(this, index);
    return;
  }
  auto& sib = parent_->children_;
  int cur = GetSiblingIndex();
  if (cur < 0) return;
  index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
  if (index == cur) return;
  // Taken out before the erase, which would otherwise destroy this object.
  std::unique_ptr<GameObject> self = std::move(sib[cur]);
  sib.erase(sib.begin() + cur);
  sib.insert(sib.begin() + index, std::move(self));
  transform_->MarkChanged();  // drawing order
}

// For a child, the clamp in SetSiblingIndex turns this large number into the last index.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// An object counts as its own child here, and SetParent relies on that to refuse an object as its
// own parent. A null ancestor gives false.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("SetParent: cannot move " + name_ + " below its own descendant " + newParent->name_);
    return;
  }
  if (newParent && newParent->scene_ != scene_) {
    Log::Error("SetParent: " + name_ + " and " + newParent->name_ + " belong to different engines");
    return;
  }
  // World placement is read before the move, since it depends on the old ancestors.
  Vector3 worldPos = transform_->position();
  Quaternion worldRot = transform_->rotation();
  Vector3 worldScale = transform_->lossyScale();

  GameObject* oldParent = parent_;
  // Holds ownership between the two lists; without it, leaving the old one would destroy the
  // object.
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
    self = std::move(*it);
    sib.erase(it);
  } else {
    self = scene_->TakeRoot(this);
  }
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(self));
  else
    scene_->AddRoot(std::move(self));
  transform_->HierarchyChanged(oldParent);

  if (worldPositionStays) {
    transform_->SetPosition(worldPos);
    transform_->SetRotation(worldRot);
    Vector3 ps = newParent ? newParent->transform_->lossyScale() : Vector3(1.0f);
    // Local scale is world scale divided by the new parent's: 2 under a parent of 4 becomes 0.5. A
    // parent axis near zero keeps the world value instead of dividing by it.
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
    transform_->SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  } else if (RectTransform* rt = rectTransform()) {
    rt->SyncLocalPosition();
  }
  // Last, so enable and disable hooks see the object already in its new place.
  UpdateActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
}

// Takes the first child of each name and never backtracks to a later one of the same name. Empty
// parts are skipped, so "/A//B" reads as "A/B"; a path with no names gives null, not this object.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    cur = next;
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

// All direct children are checked before any of their subtrees: with children A and X, where A
// also holds an X, the direct X is found.
GameObject* GameObject::FindByName(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  for (auto& c : children_)
    if (GameObject* g = c->FindByName(name)) return g;
  return nullptr;
}

std::string GameObject::PathFromRoot() const {
  std::string path = name_;
  for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

// Every component gets the message, even after one has handled it. Sizes are re-read, so a
// component added by a handler is reached as well.
bool GameObject::SendMessage(const std::string& name, const MessageArg& arg) {
  bool handled = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->IsDestroying() && c->HandleMessage(name, arg)) handled = true;
  }
  return handled;
}

// Owner, hooks and update order are set before Register and Awake, so both find them in place. On
// an inactive object Awake waits until UpdateActiveInHierarchy turns it active.
Component* GameObject::Attach(std::unique_ptr<Component> c, detail::HookSet hooks, bool awake) {
  Component* raw = c.get();
  raw->Adopt(engine());
  raw->owner_ = this;
  raw->hooks_ = hooks.mask;
  raw->updateOrder_ = hooks.updateOrder;
  components_.push_back(std::move(c));
  ComponentsChanged();
  Scene& scene = *scene_;
  scene.Register(raw);
  if (awake && activeInHierarchy_) scene.AwakeAndEnable(raw);
  return raw;
}

void GameObject::ComponentsChanged() {
  ++componentsVersion_;
  transform_->MarkChanged();
}

// Uses the object's own scene, whichever engine is current; null is ignored.
void Destroy(GameObject* object, float delay) {
  if (object) object->scene().RequestDestroy(object, delay);
}
void Destroy(Component* component) {
  if (!component) return;
  if (GameObject* o = component->gameObject()) o->scene().RequestDestroy(component);
}
void DestroyImmediate(GameObject* object) {
  if (object) object->scene().DestroyNow(object);
}

}  // namespace engine
