#pragma once
// Singleton base for managers that are engine components (they need frame callbacks, routines or
// scene objects). The first Instance() creates the object "[singleton]" + the dotted type name
// under the type's re-entrant lock. Once the component has been destroyed (the application's
// quit), Instance() answers null for the rest of the run. Instance() is a front over a service of
// the current engine that holds the instance and the quit flag, so each engine has its own.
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
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return nullptr;
    State& s = eng->GetOrAdd<State>();
    if (s._applicationIsQuitting) return nullptr;
    if (T* live = s._instance.get()) return live;
    if (eng->hasQuit()) return nullptr;
    // The engine has no scene changes, so the object lives until the application's quit.
    engine::GameObject* go = engine::GameObject::Create(SingletonObjectName(typeid(T)));
    T* created = go->AddComponent<T>();  // runs OnCreated at once
    s._instance = engine::Ref<T>(created);
    return created;
  }
  // The live instance without creating one (for code that runs while the world goes down).
  static T* Existing() {
    std::lock_guard lock(_lock());
    engine::Engine* eng = engine::Engine::Current();
    const State* s = eng ? eng->Get<State>() : nullptr;
    return s ? s->_instance.get() : nullptr;
  }
  // True once the component has been destroyed; false while it lives and before it was created,
  // so code at quit can tell a manager that is gone from one the run never reached.
  static bool Destroyed() {
    std::lock_guard lock(_lock());
    engine::Engine* eng = engine::Engine::Current();
    const State* s = eng ? eng->Get<State>() : nullptr;
    return s && s->_applicationIsQuitting;
  }

 protected:
  MonoSingleton() = default;

  virtual void OnCreated() {}
  virtual void OnFirstFrame() {}
  virtual void OnDestroyed() {
    {
      std::lock_guard lock(_lock());
      if (engine::Engine* eng = engine()) eng->GetOrAdd<State>()._applicationIsQuitting = true;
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

  // The engine service behind Instance(): one per engine and type.
  struct State {
    engine::Ref<T> _instance;
    bool _applicationIsQuitting = false;
  };
};

}  // namespace Framework::Common
