#pragma once
// Singleton base for plain objects: created on first use under the type's lock and kept for the
// run. Instance() is a front over the current engine's service of type T, so each engine has its
// own instance and a new engine starts from a fresh one.
#include <mutex>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Common/SingletonRegistry.h"

namespace Framework::Common {

template <class T>
class SingletonManager : public ListenerOwner {
 public:
  // Never null while an engine runs; without one, an error is logged and the answer is null.
  static T* Instance() {
    std::lock_guard lock(mLock());
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) {
      engine::Log::Error(engine::TypeNameOf(typeid(T)) + "::Instance used without an engine");
      return nullptr;
    }
    if (T* existing = eng->Get<T>()) return existing;
    T& made = eng->GetOrAdd<T>();
    SingletonRegistry::Of(*eng).Add(&DropFrom);
    return &made;
  }
  // Drops the current engine's instance; the next Instance() creates a new one.
  static void Reset() {
    std::lock_guard lock(mLock());
    if (engine::Engine* eng = engine::Engine::Current()) DropFrom(*eng);
  }

 protected:
  SingletonManager() = default;
  static std::recursive_mutex& mLock() {
    static std::recursive_mutex m;
    return m;
  }

 private:
  static void DropFrom(engine::Engine& eng) { eng.Remove<T>(); }
};

}  // namespace Framework::Common
