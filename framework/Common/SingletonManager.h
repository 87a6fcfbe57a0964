#pragma once
// Singleton base for plain objects: created on first use under the type's lock, kept for the run.
// A run is one engine: when a new engine::Engine exists, the instance of the older one is dropped
// and the next Instance() creates a fresh object, so no state leaks from one world to the next.
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/core/Engine.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Common/SingletonRegistry.h"

namespace Framework::Common {

template <class T>
class SingletonManager : public ListenerOwner {
 public:
  // Never null.
  static T* Instance() {
    std::lock_guard lock(mLock());
    State& s = state();
    const uint64_t generation = engine::Engine::Generation();
    if (!s._instance || s.generation != generation) {
      s._instance.reset();
      s.generation = generation;
      s._instance = std::make_unique<T>();
      SingletonRegistry::Add(&Reset);
    }
    return s._instance.get();
  }
  // Drops the instance; the next Instance() creates a new one.
  static void Reset() {
    std::unique_ptr<T> old;
    {
      std::lock_guard lock(mLock());
      old = std::move(state()._instance);
    }
  }

 protected:
  SingletonManager() = default;
  static std::recursive_mutex& mLock() {
    static std::recursive_mutex m;
    return m;
  }

 private:
  struct State {
    uint64_t generation = 0;
    std::unique_ptr<T> _instance;
  };
  static State& state() {
    static State s;
    return s;
  }
};

}  // namespace Framework::Common
