#pragma once
// The scene of one engine: owns the root objects and runs the components' lifecycle (awake, enable,
// start, the per-frame hooks by update order, deferred destroy).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindRoot(std::string_view name) const;
  // Object by slash path from the roots ("UIRoot/Load"); null when absent.
  GameObject* FindPath(std::string_view path) const;
  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  size_t CountObjects() const;
  // Components on every object of the scene.
  size_t CountComponents() const;
  // True when the object is already on its way out: destroyed, or given a destroy with a delay
  // that has not run yet.
  bool IsDestroyScheduled(const GameObject* o) const;

  // Lifecycle, called by objects and the engine.
  void Register(Component* c);
  void Unregister(Component* c);
  void AwakeAndEnable(Component* c);
  void ActivateTree(GameObject* root);  // after a template was built: Awake and OnEnable in order
  void Enable(Component* c);            // OnEnable if due
  void Disable(Component* c);           // OnDisable if due; stops its routines and delayed calls
  void RequestDestroy(GameObject* o, float delay);
  void RequestDestroy(Component* c);
  void DestroyNow(GameObject* o);
  void DestroyNow(Component* c);
  void DestroyAll();

  // Frame phases.
  void RunStart();
  void RunUpdate();
  void RunLateUpdate();
  void RunFixedUpdate();
  void RunDestroys(double now);
  void Broadcast(const std::function<void(Component*)>& fn);

  // Root list management (used when re-parenting).
  std::unique_ptr<GameObject> TakeRoot(GameObject* o);
  void AddRoot(std::unique_ptr<GameObject> o, int index = -1);
  int RootIndex(const GameObject* o) const;
  void MoveRoot(GameObject* o, int index);

 private:
  // The components of one update order in one hook list, in creation order; null where one left.
  struct Bucket {
    int order;
    std::vector<Component*> items;
    int holes = 0;
  };
  Bucket* FindBucket(int k, int order, bool add);
  // The hook is a template argument so the call in the loop is a plain virtual call.
  template <void (Component::*Hook)()>
  void RunList(int k, const char* what);
  void Compact(Bucket& b, int k);
  void CallGuarded(Component* c, void (Component::*hook)(), const char* what);

  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  // Per hook (Update, LateUpdate, FixedUpdate), by ascending order. Buckets are held by pointer so
  // one added while the list runs leaves the running one in place.
  std::vector<std::unique_ptr<Bucket>> lists_[3];
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  struct Delayed {
    Ref<GameObject> object;
    double at;
  };
  std::vector<Delayed> delayed_;
  bool tearingDown_ = false;
};

}  // namespace engine
