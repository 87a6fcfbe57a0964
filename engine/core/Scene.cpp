/*
 * Drives components through awake, enable, start, the three update lists and destruction. Each
 * update list is a row of buckets sorted by update order, and a component's slots_ hold its place
 * in them. Destroy requests only mark or queue; RunDestroys carries them out through DestroyNow,
 * which runs the hooks before it frees anything. Hooks can change the scene while it is being
 * walked, so the code keeps weak references across calls, walks by index, and leaves holes in the
 * lists for Compact to close later.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Scene::Scene(Engine& engine) : engine_(engine) {}
Scene::~Scene() { DestroyAll(); }

GameObject* Scene::FindRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (r->name() == name && !r->IsDestroying()) return r.get();
  return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
  size_t slash = path.find('/');
  // Without a slash the whole path is the root's name; for "A/B/C" root A is asked for "B/C".
  GameObject* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

size_t Scene::CountObjects() const {
  size_t n = 0;
  std::function<void(const GameObject*)> count = [&](const GameObject* o) {
    ++n;
    for (size_t i = 0; i < o->childCount(); ++i) count(o->GetChild(i));
  };
  for (auto& r : roots_) count(r.get());
  return n;
}

size_t Scene::CountComponents() const {
  size_t n = 0;
  std::function<void(const GameObject*)> count = [&](const GameObject* o) {
    n += o->components().size();
    for (size_t i = 0; i < o->childCount(); ++i) count(o->GetChild(i));
  };
  for (auto& r : roots_) count(r.get());
  return n;
}

bool Scene::IsDestroyScheduled(const GameObject* o) const {
  if (!o) return false;
  if (o->IsDestroying()) return true;
  return std::any_of(delayed_.begin(), delayed_.end(), [o](const Delayed& d) { return d.object.get() == o; });
}

void Scene::CallGuarded(Component* c, void (Component::*hook)(), const char* what) {
  try {
    (c->*hook)();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of " + c->ToString() + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " of " + c->ToString() + " failed");
  }
}

// The binary search gives either the bucket or the place where a new one keeps the sort. Buckets
// are held by pointer, so an insert shifts the pointers while a Bucket& in a running list stays
// valid.
Scene::Bucket* Scene::FindBucket(int k, int order, bool add) {
  auto& list = lists_[k];
  auto it = std::lower_bound(list.begin(), list.end(), order,
                             [](const std::unique_ptr<Bucket>& b, int o) { return b->order < o; });
  if (it != list.end() && (*it)->order == order) return it->get();
  if (!add) return nullptr;
  it = list.insert(it, std::make_unique<Bucket>());
  (*it)->order = order;
  return it->get();
}

void Scene::Register(Component* c) {
  // Bit k of hooks_ puts the component in list k, numbered as in RunUpdate (0), RunLateUpdate (1)
  // and RunFixedUpdate (2): a value of 5 joins the first and the last.
  for (int k = 0; k < 3; ++k)
    if (c->hooks_ & (1u << k)) {
      Bucket* b = FindBucket(k, c->updateOrder_, true);
      c->slots_[k] = static_cast<int>(b->items.size());
      b->items.push_back(c);
    }
}

void Scene::Unregister(Component* c) {
  for (int k = 0; k < 3; ++k)
    if (c->slots_[k] >= 0) {
      // updateOrder_ must still be what it was at Register, or the slot would be applied to
      // another bucket. The entry is nulled, not erased: erasing would shift later components
      // under a running list and make their slots_ wrong.
      if (Bucket* b = FindBucket(k, c->updateOrder_, false)) {
        b->items[c->slots_[k]] = nullptr;
        ++b->holes;
      }
      c->slots_[k] = -1;
    }
}

void Scene::AwakeAndEnable(Component* c) {
  if (!c->awoken_) {
    // Set before the call, so that a hook that leads back here does not run Awake twice.
    c->awoken_ = true;
    CallGuarded(c, &Component::Awake, "Awake");
  }
  // Awake may have destroyed or switched off its own component, so the state is read after it.
  if (c->IsDestroying() || !c->isActiveAndEnabled()) return;
  Enable(c);
}

void Scene::Enable(Component* c) {
  if (c->enabledCalled_ || !c->awoken_) return;
  c->enabledCalled_ = true;
  // Toggling a component before its first frame queues it twice; RunStart skips the second entry
  // because started_ is set by then.
  if (!c->started_) pendingStart_.push_back(Ref<Component>(c));
  CallGuarded(c, &Component::OnEnable, "OnEnable");
}

void Scene::Disable(Component* c) {
  // Comes ahead of the enabledCalled_ check, so it also covers components whose OnEnable never
  // ran.
  engine_.StopRoutinesOf(c);
  engine_.CancelInvokesOf(c);
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  CallGuarded(c, &Component::OnDisable, "OnDisable");
}

void Scene::ActivateTree(GameObject* root) {
  if (!root->activeInHierarchy()) return;
  // The size is read anew each round, as hooks may add components and reallocate the list; those
  // appended are visited too.
  for (size_t i = 0; i < root->components_.size(); ++i) {
    Component* c = root->components_[i].get();
    if (!c->IsDestroying()) AwakeAndEnable(c);
  }
  for (size_t i = 0; i < root->childCount(); ++i) ActivateTree(root->GetChild(i));
}

void Scene::RequestDestroy(GameObject* o, float delay) {
  if (o->IsDestroying()) return;
  // A delayed object stays unmarked and keeps running until it is due: asked for at time 10 with a
  // delay of 2.5, it is passed on by the first RunDestroys at 12.5 or later.
  if (delay > 0) {
    delayed_.push_back({Ref<GameObject>(o), engine_.time().time + delay});
    return;
  }
  o->MarkDestroying();
  destroyQueue_.push_back(Ref<GameObject>(o));
}

void Scene::RequestDestroy(Component* c) {
  if (c->IsDestroying()) return;
  c->MarkDestroying();
  componentDestroyQueue_.push_back(Ref<Component>(c));
}

namespace {
void CollectTree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (size_t i = 0; i < o->childCount(); ++i) CollectTree(o->GetChild(i), out);
}
}  // namespace

void Scene::DestroyNow(GameObject* o) {
  // The tree is gathered parents first and held weakly, because a hook may free part of it between
  // the steps below.
  Ref<GameObject> self(o);
  std::vector<GameObject*> tree;
  CollectTree(o, tree);
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
  // Marked ahead of the hooks, so a RequestDestroy for this object from one of them returns at
  // once.
  o->MarkDestroying();
  // Disable notices first (the objects leave the active scene), then destroy notices.
  for (auto& r : refs)
    if (GameObject* g = r.get())
      for (size_t i = 0; i < g->components_.size(); ++i) Disable(g->components_[i].get());
  for (auto& r : refs)
    if (GameObject* g = r.get()) {
      g->MarkDestroying();
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        c->MarkDestroying();
        if (c->awoken_) {
          // Cleared before the call, so a nested DestroyNow cannot run OnDestroy again, and Enable
          // turns the component away from here on.
          c->awoken_ = false;
          CallGuarded(c, &Component::OnDestroy, "OnDestroy");
        }
      }
    }
  if (!self) return;  // a hook already took it down
  // The update lists hold bare pointers, so components must leave them before their memory goes.
  for (auto& r : refs)
    if (GameObject* g = r.get())
      for (auto& c : g->components_) Unregister(c.get());
  std::unique_ptr<GameObject> owned;
  if (GameObject* p = o->parent()) {
    auto& sib = p->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& u) { return u.get() == o; });
    if (it != sib.end()) {
      owned = std::move(*it);
      sib.erase(it);
    }
  } else {
    owned = TakeRoot(o);
  }
  // Freed only now, with the owner's list already closed up, so destructors do not run in the
  // middle of an erase.
  owned.reset();
}

void Scene::DestroyNow(Component* c) {
  Ref<Component> self(c);
  c->MarkDestroying();
  Disable(c);
  // The hook inside Disable may have freed the component, so the weak reference is asked before
  // `c` is read again.
  if (self && c->awoken_) {
    c->awoken_ = false;
    CallGuarded(c, &Component::OnDestroy, "OnDestroy");
  }
  if (!self) return;
  Unregister(c);
  GameObject* o = c->gameObject();
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == c; });
  if (it != list.end()) {
    // Keeps the component alive until the end of this block, after ComponentsChanged has seen the
    // list without it.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    o->ComponentsChanged();
  }
}

void Scene::DestroyAll() {
  tearingDown_ = true;
  while (!roots_.empty()) DestroyNow(roots_.back().get());
  // The queues are emptied after the roots are gone, since hooks may have filled them on the way.
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  delayed_.clear();
  pendingStart_.clear();
  // Every component has left its list by now; the buckets stay, as a list may be running.
  for (int k = 0; k < 3; ++k)
    for (auto& b : lists_[k]) Compact(*b, k);
  tearingDown_ = false;
}

void Scene::RunStart() {
  if (pendingStart_.empty()) return;
  // Start may enable further components; those wait for the next frame.
  std::vector<Ref<Component>> batch;
  batch.swap(pendingStart_);
  for (auto& r : batch) {
    Component* c = r.get();
    if (!c || c->started_ || c->IsDestroying()) continue;
    if (!c->isActiveAndEnabled()) continue;  // queued again at its next OnEnable
    // Set before the call, so a Start that throws is not tried again.
    c->started_ = true;
    CallGuarded(c, &Component::Start, "Start");
  }
}

// Slides live entries forward in their order and rewrites the slots_ that Unregister relies on: A,
// null, B becomes A, B, and B's slot goes from 2 to 1. RunList calls it ahead of its walk, since
// entries moved behind the index would be skipped.
void Scene::Compact(Bucket& b, int k) {
  auto& l = b.items;
  size_t w = 0;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i]) {
      l[i]->slots_[k] = static_cast<int>(w);
      l[w++] = l[i];
    }
  l.resize(w);
  b.holes = 0;
}

template <void (Component::*Hook)()>
void Scene::RunList(int k, const char* what) {
  auto& list = lists_[k];
  // By order value rather than position: a hook may add a bucket, which shifts positions.
  for (size_t bi = 0; bi < list.size();) {
    Bucket& b = *list[bi];
    // Waits for more than 32 holes that also exceed a quarter of the entries: 40 holes among 100
    // are closed, 40 among 200 are left.
    if (b.holes > 32 && b.holes * 4 > static_cast<int>(b.items.size())) Compact(b, k);
    // Components added meanwhile wait for the next frame (they have not started); the list can
    // only shrink when the whole scene is torn down from a hook.
    const size_t n = b.items.size();
    for (size_t i = 0; i < n && i < b.items.size(); ++i) {
      Component* c = b.items[i];
      // Tested right before each call, because an earlier hook in the same pass may have disabled
      // or marked this component.
      if (!c || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy() || c->IsDestroying()) continue;
      try {
        (c->*Hook)();
      } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + c->ToString() + " failed: " + e.what());
      } catch (...) {
        Log::Error(std::string(what) + " of " + c->ToString() + " failed");
      }
    }
    // With buckets 0 and 10, a hook in 10 that adds bucket 5 moves 10 from index 1 to 2. The
    // search for the first order above 10 then gives 3, the end, so 10 does not run twice and 5
    // waits for the next run.
    const int order = b.order;
    if (bi < list.size() && list[bi].get() == &b) {
      ++bi;
    } else {
      bi = static_cast<size_t>(std::upper_bound(list.begin(), list.end(), order,
                                                [](int o, const std::unique_ptr<Bucket>& x) { return o < x->order; }) -
                               list.begin());
    }
  }
}

void Scene::RunUpdate() { RunList<&Component::Update>(0, "Update"); }
void Scene::RunLateUpdate() { RunList<&Component::LateUpdate>(1, "LateUpdate"); }
void Scene::RunFixedUpdate() { RunList<&Component::FixedUpdate>(2, "FixedUpdate"); }

// `now` must be on the clock of engine_.time().time, which set the due times. Due objects join the
// queue first and so are destroyed in this same call.
void Scene::RunDestroys(double now) {
  if (!delayed_.empty()) {
    for (size_t i = 0; i < delayed_.size();) {
      if (!delayed_[i].object) {
        delayed_.erase(delayed_.begin() + static_cast<long>(i));
      } else if (delayed_[i].at <= now) {
        GameObject* o = delayed_[i].object.get();
        // `i` stays put after an erase, as the next entry has slid into its place.
        delayed_.erase(delayed_.begin() + static_cast<long>(i));
        RequestDestroy(o, 0);
      } else {
        ++i;
      }
    }
  }
  // Destroy hooks may request more destroys; they are taken in the same pass.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> comps;
    // Swapping lets hooks push into the member queue while this batch is walked; the outer loop
    // then takes what they added.
    comps.swap(componentDestroyQueue_);
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyNow(c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyQueue_);
    for (auto& r : objs)
      if (GameObject* o = r.get()) DestroyNow(o);
  }
}

void Scene::Broadcast(const std::function<void(Component*)>& fn) {
  // Receivers are collected before the first call, so `fn` may destroy objects: one that is gone
  // by its turn reads null. Whether a component is enabled is checked only while collecting.
  std::vector<Ref<Component>> all;
  for (auto& r : roots_) {
    std::vector<Component*> tmp;
    r->GetComponentsInChildren(tmp, false);
    for (Component* c : tmp)
      if (c->enabled()) all.emplace_back(c);
  }
  for (auto& r : all)
    if (Component* c = r.get()) {
      try {
        fn(c);
      } catch (const std::exception& e) {
        Log::Error("notice to " + c->ToString() + " failed: " + e.what());
      }
    }
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* o) {
  // From the back: tearing down takes the last root each time, which would be quadratic from the front.
  auto it = std::find_if(roots_.rbegin(), roots_.rend(), [&](auto& u) { return u.get() == o; });
  if (it == roots_.rend()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  // base() of a reverse iterator lies one past its element, so stepping on by one first gives the
  // element itself: for the last of three roots, index 2 rather than the end.
  roots_.erase(std::next(it).base());
  return owned;
}

void Scene::AddRoot(std::unique_ptr<GameObject> o, int index) {
  // An index that is negative or past the last root appends.
  if (index < 0 || index >= static_cast<int>(roots_.size()))
    roots_.push_back(std::move(o));
  else
    roots_.insert(roots_.begin() + index, std::move(o));
}

int Scene::RootIndex(const GameObject* o) const {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].get() == o) return static_cast<int>(i);
  return -1;
}

void Scene::MoveRoot(GameObject* o, int index) {
  // The index counts places once the object is out: moving A to 1 in A, B, C gives B, A, C.
  auto owned = TakeRoot(o);
  if (owned) AddRoot(std::move(owned), index);
}

}  // namespace engine
