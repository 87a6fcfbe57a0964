#pragma once
// The engine: owns the scene, the clocks, the random source and the services, and runs frames.
//
// The frame order, the one place it is written down:
//   1. clocks advance (scaled and real time, tick counter, wall clock when simulated)
//   2. Input hooks         (pointer and key events reach the UI)
//   3. Assets hooks        (finished asynchronous loads are handed over)
//   4. Start               (components that are enabled and have not started yet)
//   5. FixedUpdate         (as many fixed steps as the frame covers)
//   6. Update
//   7. routines, then delayed calls
//   8. Animate hooks       (tweens, animators, particles, physics triggers)
//   9. Events hooks        (the event bus drains its queue)
//  10. LateUpdate
//  11. destroys requested during the frame (and delayed destroys that came due)
//  12. Render hooks
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/time/Random.h"
#include "engine/time/Routine.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"

namespace engine {

enum class FramePhase { Input, Assets, Animate, Events, Render };

struct EngineOptions {
  double fixedStep = 1.0 / 60.0;
  uint64_t seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this run; null when none exists.
  static Engine* Current();
  // Counts engines created in this process, so per-run statics can tell a new world from the old.
  static uint64_t Generation();

  // One frame of `realDelta` seconds (the fixed step when not given).
  void Frame();
  void Frame(double realDelta);
  void Step(int frames);

  // Application notices, sent to every component of an active object.
  void SendFocus(bool focus);
  void SendPause(bool paused);
  // The application's quit: quit notices, then every object is destroyed with its hooks.
  void Quit();
  bool hasQuit() const { return quit_; }
  // A request to end the run (a quit button); the frame loop ends it after the current frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  Scene& scene() { return *scene_; }
  TimeState& time() { return time_; }
  WallClock& clock() { return clock_; }
  Random& random() { return random_; }

  // Per-frame callbacks of the engine's own modules, run in their phase in order of `order`.
  uint64_t AddFrameHook(FramePhase phase, std::function<void()> fn, int order = 0);
  void RemoveFrameHook(uint64_t id);

  // Services by type (asset store, preference store, UI system, audio ...); owned by the engine.
  template <class T>
  T* Get() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  T* Set(std::shared_ptr<T> service) {
    T* raw = service.get();
    services_[std::type_index(typeid(T))] = std::move(service);
    return raw;
  }

  // Routines and delayed calls (components reach these through their own methods).
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutinesOf(const Component* owner);
  uint64_t Invoke(Component* owner, std::function<void()> fn, float delay, float interval, bool realtime);
  void CancelInvoke(uint64_t id);
  void CancelInvokesOf(const Component* owner);
  size_t RoutineCount() const { return routines_.size(); }
  size_t InvokeCount() const { return invokes_.size(); }

 private:
  struct RoutineEntry;
  struct InvokeEntry {
    uint64_t id;
    Ref<Component> owner;
    bool hasOwner;
    double at;
    double interval;  // < 0: once
    bool realtime;
    std::function<void()> fn;
    bool dead = false;
  };
  struct Hook {
    uint64_t id;
    int order;
    std::function<void()> fn;
    bool dead = false;
  };

  void RunHooks(FramePhase phase);
  void StepRoutine(RoutineEntry& e);
  bool RoutineReady(const RoutineEntry& e) const;
  void KillRoutine(RoutineEntry& e);
  void TickRoutines();
  void TickInvokes();

  EngineOptions options_;
  TimeState time_;
  WallClock clock_;
  Random random_;
  std::unique_ptr<Scene> scene_;
  // Held by pointer so a callback keeps running while the list grows or it is removed.
  std::vector<std::unique_ptr<Hook>> hooks_[5];
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;
  uint64_t nextId_ = 1;
  double fixedAccumulator_ = 0;
  bool quit_ = false;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
