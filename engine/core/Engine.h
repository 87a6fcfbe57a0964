#pragma once
// The engine: owns the scene, the clocks, the random source, the life table and the services, and
// runs frames. Everything one game keeps belongs to its engine, so two engines in one process share
// nothing; Engine::Current() is the one process-wide pointer, to the engine running now.
//
// The frame order, the one place it is written down:
//   1. clocks advance (scaled and real time, tick counter, wall clock when simulated)
//   2. Input hooks         (pointer and key events reach the UI)
//   3. Assets hooks        (finished asynchronous loads are handed over)
//   4. Start               (components that are enabled and have not started yet)
//   5. fixed steps         (as many as the frame covers on scaled time, none while the time scale
//                          is 0), each one: FixedUpdate, then Physics hooks (the physics step and
//                          its trigger notices). Inside a fixed step Time::deltaTime() reads the
//                          fixed step; everywhere else the frame's scaled delta
//   6. Update
//   7. routines, then delayed calls
//   8. Animate hooks       (tweens, animators, particles, then the audio sources on real time)
//   9. Events hooks        (the event bus drains its queue)
//  10. LateUpdate
//  11. destroys requested during the frame (and delayed destroys that came due)
//  12. Render hooks
// FixedUpdate, Update and LateUpdate run the components by their type's update order
// (Component::kUpdateOrder, lowest first), components of equal order in creation order; the hooks
// of one phase run by their order. Both kinds of order are named in engine/core/UpdateOrder.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/time/Random.h"
#include "engine/time/Routine.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"

namespace engine {

// Physics runs inside the fixed-step loop, once per step after FixedUpdate; the others once a frame.
enum class FramePhase { Input, Assets, Physics, Animate, Events, Render };
inline constexpr int kFramePhaseCount = static_cast<int>(FramePhase::Render) + 1;  // Render is the last phase

namespace detail {
size_t NextServiceIndex();
// A small dense number per service type, given on first use, so a lookup is one vector index.
template <class T>
size_t ServiceIndex() {
  static const size_t index = NextServiceIndex();
  return index;
}
}  // namespace detail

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

  // The engine running now: the one inside its own frame, quit or teardown, else the newest one
  // alive; null when none exists.
  static Engine* Current();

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
  // The table of every life made in this engine (objects, components, listener owners, tweens).
  LifeTable& lives() { return *lives_; }
  // Instance ids count from 1 in each engine.
  InstanceId NextInstanceId() { return nextInstanceId_++; }

  // Per-frame callbacks of the engine's own modules, run in their phase in order of `order` (a
  // slot of HookOrder in UpdateOrder.h), equal orders in the order they were added.
  uint64_t AddFrameHook(FramePhase phase, std::function<void()> fn, int order = 0);
  void RemoveFrameHook(uint64_t id);

  // Services by type (asset store, preference store, UI system, cameras, singletons ...), owned by
  // the engine and dropped newest first when it goes (a service may use older ones while it goes).
  //   Get<T>()          the service, null when absent; O(1)
  //   GetOrAdd<T>(a...) the service, made from `a...` and installed when absent
  //   Set<T>(p)         installs `p` under T (replacing any earlier one); returns it
  //   Remove<T>()       drops it; the next GetOrAdd makes a new one
  template <class T>
  T* Get() const {
    const size_t i = detail::ServiceIndex<std::remove_cv_t<T>>();
    return i < services_.size() ? static_cast<T*>(services_[i].raw) : nullptr;
  }
  template <class T, class... Args>
  T& GetOrAdd(Args&&... args) {
    if (T* existing = Get<T>()) return *existing;
    return *Set(std::make_shared<T>(std::forward<Args>(args)...));
  }
  template <class T>
  T* Set(std::shared_ptr<T> service) {
    T* raw = service.get();
    Install(detail::ServiceIndex<std::remove_cv_t<T>>(), std::shared_ptr<void>(std::move(service)), raw);
    return raw;
  }
  template <class T>
  void Remove() {
    Uninstall(detail::ServiceIndex<std::remove_cv_t<T>>());
  }

  // Routines and delayed calls (components reach these through their own methods).
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutinesOf(const Component* owner);
  uint64_t Invoke(Component* owner, std::function<void()> fn, float delay, float interval, bool realtime);
  void CancelInvoke(uint64_t id);
  void CancelInvokesOf(const Component* owner);
  size_t RoutineCount() const { return routines_.size(); }
  // The owner of each running routine (null for one without an owner).
  std::vector<const Component*> RoutineOwners() const;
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

  struct Service {
    std::shared_ptr<void> owner;
    void* raw = nullptr;
  };
  void Install(size_t index, std::shared_ptr<void> owner, void* raw);
  void Uninstall(size_t index);
  void RunHooks(FramePhase phase);
  void StepRoutine(RoutineEntry& e);
  bool RoutineReady(const RoutineEntry& e) const;
  void KillRoutine(RoutineEntry& e);
  void TickRoutines();
  void TickInvokes();

  EngineOptions options_;
  LifeTable* lives_;  // first in, last out: every other member may hold lives
  InstanceId nextInstanceId_ = 1;
  TimeState time_;
  WallClock clock_;
  Random random_;
  std::unique_ptr<Scene> scene_;
  // Held by pointer so a callback keeps running while the list grows or it is removed.
  std::vector<std::unique_ptr<Hook>> hooks_[kFramePhaseCount];
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;
  uint64_t nextId_ = 1;
  double fixedAccumulator_ = 0;
  bool quit_ = false;
  bool quitRequested_ = false;
  std::vector<Service> services_;     // by service index
  std::vector<size_t> serviceOrder_;  // installed indices, oldest first
};

}  // namespace engine
