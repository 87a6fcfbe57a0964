#pragma once
// Delivery of pointer events to the components that handle them. Only components that are active
// and enabled receive events.
#include "engine/core/GameObject.h"

namespace engine::ui {

// Whether the object has an active and enabled component implementing I.
template <class I>
bool HasHandler(const GameObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  for (auto& c : o->components())
    if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroying()) return true;
  return false;
}

// The object itself or its first ancestor that handles I; null when none does.
template <class I>
GameObject* GetEventHandler(GameObject* o) {
  for (; o; o = o->parent())
    if (HasHandler<I>(o)) return o;
  return nullptr;
}

// Calls fn on every handler of I on the object; false when it has none.
template <class I, class Fn>
bool Execute(GameObject* o, Fn&& fn) {
  if (!HasHandler<I>(o)) return false;
  const auto& comps = o->components();
  // Handlers may add components; index so that a reallocation does not bite.
  const size_t n = comps.size();
  for (size_t i = 0; i < n && i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (auto* h = dynamic_cast<I*>(c); h && c->isActiveAndEnabled() && !c->IsDestroying()) fn(*h);
  }
  return true;
}

// Delivers to the first object from `o` upward that handles I; returns that object.
template <class I, class Fn>
GameObject* ExecuteHierarchy(GameObject* o, Fn&& fn) {
  GameObject* target = GetEventHandler<I>(o);
  if (target) Execute<I>(target, fn);
  return target;
}

}  // namespace engine::ui
