#pragma once
// Singleton base for managers that are engine components (they need frame callbacks, routines or
// scene objects). The first Instance() creates the object "[singleton]" + the dotted type name
// under the type's re-entrant lock. Once the component has been destroyed (the application's
// quit), Instance() answers null for the rest of the run. The statics are keyed to the engine's
// generation, so a new engine starts every singleton afresh.
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Framework::Common {

// "Framework::Manager::EventManager" -> "[singleton]Framework.Manager.EventManager".
inline std::string SingletonObjectName(const std::type_info& type) {
  std::string name = engine::TypeNameOf(type);
  std::string dotted;
  dotted.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return "[singleton]" + dotted;
}

template <class T>
class MonoSingleton : public engine::Component {
 public:
  // The one component; null after it has been destroyed, or when no engine runs.
  static T* Instance() {
    std::lock_guard lock(_lock());
    State& s = state();
    if (s._applicationIsQuitting) return nullptr;
    if (T* live = s._instance.get()) return live;
    engine::Engine* eng = engine::Engine::Current();
    if (!eng || eng->hasQuit()) return nullptr;
    // The engine has no scene changes, so the object lives until the application's quit.
    engine::GameObject* go = engine::GameObject::Create(SingletonObjectName(typeid(T)));
    T* created = go->AddComponent<T>();  // runs OnCreated at once
    s._instance = engine::Ref<T>(created);
    return created;
  }
  // The live instance without creating one (for code that runs while the world goes down).
  static T* Existing() {
    std::lock_guard lock(_lock());
    return state()._instance.get();
  }

 protected:
  MonoSingleton() = default;

  virtual void OnCreated() {}
  virtual void OnFirstFrame() {}
  virtual void OnDestroyed() {
    {
      std::lock_guard lock(_lock());
      state()._applicationIsQuitting = true;
    }
    if (engine::GameObject* go = gameObject(); go && !go->IsDestroying()) engine::Destroy(go);
  }

  static std::recursive_mutex& _lock() {
    static std::recursive_mutex m;
    return m;
  }

 private:
  void Awake() final { OnCreated(); }
  void Start() final { OnFirstFrame(); }
  void OnDestroy() final { OnDestroyed(); }

  struct State {
    uint64_t generation = 0;
    engine::Ref<T> _instance;
    bool _applicationIsQuitting = false;
  };
  static State& state() {
    static State s;
    const uint64_t generation = engine::Engine::Generation();
    if (s.generation != generation) s = State{generation, {}, false};
    return s;
  }
};

}  // namespace Framework::Common
