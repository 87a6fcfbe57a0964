/*
 * Runs an engine's frames and what they pace. Frame(double) advances the clocks, then goes through
 * hooks, scene passes, fixed steps, routines and delayed calls in a set order, while a Running
 * guard on the stack makes this engine the current one. Hooks, routines and delayed calls draw ids
 * from one counter and are held by pointer; removing one marks it dead, and a later walk of its
 * list erases it, so cancelling an entry does not free a callback that is still running. Services
 * sit in a vector indexed by type, with a second list recording the order of installation for
 * teardown.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "engine/time/AsyncOperation.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Engines alive, oldest first; the newest is the current one. Engines may go in any order.
std::vector<Engine*>& Alive() {
  static auto* engines = new std::vector<Engine*>();  // never destroyed: engines in static storage
  return *engines;
}
// Shared by all engines, so a type has the same index in each; one engine's services_ may
// therefore hold empty slots.
std::atomic<size_t> g_serviceTypes{0};
// The engine inside one of its own frames, quit or teardown: current for that time even when a
// newer engine exists, so what its components and services look up is their own.
Engine* g_running = nullptr;

// Restores the previous engine rather than null, so a frame of one engine run from inside
// another's hands control back correctly.
struct Running {
  explicit Running(Engine* e) : previous(std::exchange(g_running, e)) {}
  ~Running() { g_running = previous; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  Engine* previous;
};

// The static clock view (engine/time) reads the current engine's clocks; installed before main, so
// it holds even before the first engine is made.
[[maybe_unused]] const bool g_timeSourceInstalled = [] {
  Time::SetSource({[]() -> TimeState* {
                     // Looked up on each read, never cached, so the clock view follows every
                     // change of the current engine.
                     Engine* e = Engine::Current();
                     return e ? &e->time() : nullptr;
                   },
                   [](const char* what) { Log::Error(std::string("Time::") + what + " without an engine; ignored"); }});
  return true;
}();
}  // namespace

size_t detail::NextServiceIndex() { return g_serviceTypes.fetch_add(1); }

// One started routine. The stack holds the started coroutine at the bottom and the children it
// awaits above it; the top is the one resumed. The entry owns these handles.
struct Engine::RoutineEntry {
  uint64_t id;
  Ref<Component> owner;
  // Tells a routine whose owner has gone (this set, `owner` empty) from one started without an
  // owner. Compared only, never dereferenced.
  const Component* ownerRaw;
  std::vector<Routine::Handle> stack;
  bool dead = false;
  bool running = false;
  // A kill asked for while the coroutine executes; its frame cannot be destroyed then, so
  // StepRoutine does it once control is back.
  bool killRequested = false;
};

std::vector<const Component*> Engine::RoutineOwners() const {
  std::vector<const Component*> owners;
  owners.reserve(routines_.size());
  for (const auto& e : routines_)
    if (!e->dead) owners.push_back(e->owner.get());
  return owners;
}

Engine::Engine(EngineOptions options) : options_(options), lives_(LifeTable::Take()), random_(options.seed) {
  // Listed before the scene is made, so Current() can already find this engine from the scene's
  // constructor.
  Alive().push_back(this);
  // The fixed loop reads this copy, while Frame() without an argument keeps using
  // options_.fixedStep; changing one at run time leaves the other alone.
  time_.fixedDeltaTime = options.fixedStep;
  scene_ = std::make_unique<Scene>(*this);
}

// Objects go first, while routines, delayed calls and services still exist for their destroy
// hooks. After a Quit the objects are already gone, but routines and calls added since then are
// still cleared here.
Engine::~Engine() {
  Running running(this);
  if (!quit_) {
    scene_->DestroyAll();
    quit_ = true;
  }
  for (auto& e : routines_) KillRoutine(*e);
  routines_.clear();
  invokes_.clear();
  scene_.reset();
  // Services go while the engine is still current (their destructors may look it up), newest
  // first; one made while they go is dropped in the same loop.
  while (!serviceOrder_.empty()) Uninstall(serviceOrder_.back());
  services_.clear();
  LifeTable::Retire(lives_);
  auto& alive = Alive();
  alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
}

Engine* Engine::Current() {
  if (g_running) return g_running;
  auto& alive = Alive();
  return alive.empty() ? nullptr : alive.back();
}

void Engine::Install(size_t index, std::shared_ptr<void> owner, void* raw) {
  if (index >= services_.size()) services_.resize(index + 1);
  // Moved out first: assigning over the slot would destroy the old service while `raw` still
  // pointed at it.
  std::shared_ptr<void> old = std::move(services_[index].owner);
  services_[index].owner = std::move(owner);
  services_[index].raw = raw;
  // Erasing before pushing keeps each index in the list once and makes a replacement the newest:
  // with order 0, 2, 1, installing 0 again gives 2, 1, 0.
  serviceOrder_.erase(std::remove(serviceOrder_.begin(), serviceOrder_.end(), index), serviceOrder_.end());
  serviceOrder_.push_back(index);
  old.reset();  // the replaced one goes after the new one is in place
}

// The index leaves serviceOrder_ first, as the teardown loop runs until that list is empty. An
// index that was never installed changes nothing.
void Engine::Uninstall(size_t index) {
  serviceOrder_.erase(std::remove(serviceOrder_.begin(), serviceOrder_.end(), index), serviceOrder_.end());
  if (index >= services_.size()) return;
  // Absent before its destructor runs, so a lookup from there finds nothing rather than a half-gone one.
  services_[index].raw = nullptr;
  // Held in a local because the destructor may install another service and resize services_ under
  // the slot.
  std::shared_ptr<void> owner = std::move(services_[index].owner);
  owner.reset();
}

void Engine::Frame() { Frame(options_.fixedStep); }

void Engine::Step(int frames) {
  for (int i = 0; i < frames && !quit_; ++i) Frame();
}

void Engine::Frame(double realDelta) {
  if (quit_) return;
  Running running(this);
  // A negative delta counts as zero, so the real-time clocks do not run backwards.
  if (realDelta < 0) realDelta = 0;
  // 1. clocks
  TimeState& t = time_;
  t.unscaledDeltaTime = realDelta;
  // With realDelta 0.02 and timeScale 0.5, scaled time gains 0.01 and unscaled time 0.02.
  t.deltaTime = realDelta * t.timeScale;
  t.time += t.deltaTime;
  t.timeSinceLevelLoad += t.deltaTime;
  t.unscaledTime += realDelta;
  t.realtimeSinceStartup += realDelta;
  t.tickCountMs += realDelta * 1000.0;
  t.frameCount += 1;
  clock_.Advance(realDelta);

  RunHooks(FramePhase::Input);
  RunHooks(FramePhase::Assets);
  scene_->RunStart();
  fixedAccumulator_ += t.deltaTime;
  // Fixed steps follow scaled time; a guard keeps a long frame from spiralling. Inside them the
  // delta is the fixed step.
  const double frameDelta = t.deltaTime;
  int steps = 0;
  // With a step of 1/60, a frame of 0.04 runs two steps and carries about 0.0067 over to the next.
  // The tolerance lets a frame of 0.05 make its third step even when rounding leaves the remainder
  // a hair short.
  while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && steps < 8) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.deltaTime = t.fixedDeltaTime;
    scene_->RunFixedUpdate();
    RunHooks(FramePhase::Physics);
    ++steps;
  }
  t.deltaTime = frameDelta;
  // At the limit the backlog is dropped, not carried over: a 0.5 second frame at 1/60 runs 8 steps
  // (0.133 s) and forgets the other 0.367 s, so fixedTime falls behind time.
  if (steps == 8) fixedAccumulator_ = 0;
  scene_->RunUpdate();
  TickRoutines();
  TickInvokes();
  RunHooks(FramePhase::Animate);
  RunHooks(FramePhase::Events);
  scene_->RunLateUpdate();
  scene_->RunDestroys(t.time);
  RunHooks(FramePhase::Render);
}

void Engine::SendFocus(bool focus) {
  Running running(this);
  scene_->Broadcast([focus](Component* c) { c->OnApplicationFocus(focus); });
}

void Engine::SendPause(bool paused) {
  Running running(this);
  scene_->Broadcast([paused](Component* c) { c->OnApplicationPause(paused); });
}

// The notices go out while every object still exists. Services stay installed until the
// destructor, and hasQuit() turns true only after all the rest is done.
void Engine::Quit() {
  if (quit_) return;
  Running running(this);
  scene_->Broadcast([](Component* c) { c->OnApplicationQuit(); });
  scene_->DestroyAll();
  for (auto& e : routines_) KillRoutine(*e);
  routines_.clear();
  invokes_.clear();
  quit_ = true;
}

uint64_t Engine::AddFrameHook(FramePhase phase, std::function<void()> fn, int order) {
  auto& list = hooks_[static_cast<int>(phase)];
  uint64_t id = nextId_++;
  // Finds the first hook of a greater order, so equal orders keep the order of adding: a new 5
  // among 0, 5, 5, 9 lands just before the 9.
  auto pos = std::upper_bound(list.begin(), list.end(), order,
                              [](int o, const std::unique_ptr<Hook>& h) { return o < h->order; });
  list.insert(pos, std::make_unique<Hook>(Hook{id, order, std::move(fn)}));
  return id;
}

// The id does not tell the phase, so every list is searched; an unknown id does nothing. What fn
// captured lives on until that phase runs again.
void Engine::RemoveFrameHook(uint64_t id) {
  for (auto& list : hooks_)
    for (auto& h : list)
      if (h->id == id) h->dead = true;  // swept in RunHooks, so removal inside a hook is safe
}

// A hook that throws is logged and the others still run. A hook marked dead after the walk has
// passed it is swept on the next walk.
void Engine::RunHooks(FramePhase phase) {
  auto& list = hooks_[static_cast<int>(phase)];
  bool sweep = false;
  for (size_t i = 0; i < list.size(); ++i) {
    Hook* h = list[i].get();
    if (h->dead) {
      sweep = true;
      continue;
    }
    try {
      h->fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("frame hook failed: ") + e.what());
    } catch (...) {
      Log::Error("frame hook failed");
    }
  }
  if (sweep)
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::unique_ptr<Hook>& h) { return h->dead; }),
               list.end());
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.handle) return {};
  // Refused here because TickRoutines would kill it on its next pass anyway.
  if (owner && !owner->isActiveAndEnabled()) {
    Log::Error("routine not started: " + owner->ToString() + " is inactive or disabled");
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextId_++;
  entry->owner = Ref<Component>(owner);
  entry->ownerRaw = owner;
  entry->stack.push_back(std::exchange(routine.handle, {}));
  // Refers to the heap entry, not the vector slot, so it stays valid when the routine starts
  // others and routines_ grows.
  RoutineEntry& e = *entry;
  routines_.push_back(std::move(entry));
  StepRoutine(e);  // runs at once up to its first wait
  // A routine that ended or was stopped during this first run gives an empty handle.
  return e.dead ? RoutineHandle{} : RoutineHandle{e.id};
}

// Destroys from the top down, so an awaited child goes before the parent that waits for it.
void Engine::KillRoutine(RoutineEntry& e) {
  if (e.running) {
    e.killRequested = true;
    return;
  }
  while (!e.stack.empty()) {
    e.stack.back().destroy();
    e.stack.pop_back();
  }
  e.dead = true;
}

// A routine that stops itself still runs on to its next suspension, since a running entry only
// records the request.
void Engine::StopRoutine(const RoutineHandle& handle) {
  for (auto& e : routines_)
    if (e->id == handle.id() && !e->dead) KillRoutine(*e);
}

// Matches the raw pointer, so it works even when the owner's Ref is already empty. A null owner
// stops the routines that have none.
void Engine::StopRoutinesOf(const Component* owner) {
  for (auto& e : routines_)
    if (e->ownerRaw == owner && !e->dead) KillRoutine(*e);
}

// Needs a non-empty stack, so callers skip dead entries first.
bool Engine::RoutineReady(const RoutineEntry& e) const {
  const auto& p = e.stack.back().promise();
  switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::Child:
      return true;
    case Routine::WaitKind::Seconds:
      return time_.time + 1e-9 >= p.waitUntilTime;
    case Routine::WaitKind::RealSeconds:
      return time_.unscaledTime + 1e-9 >= p.waitUntilTime;
    case Routine::WaitKind::Frame:
      // A frame wait begun in frame 10 is ready from frame 11, even if the routines are ticked
      // later in frame 10.
      return time_.frameCount > p.waitFrame;
    case Routine::WaitKind::Until:
      return !p.predicate || p.predicate();
    case Routine::WaitKind::Async:
      return !p.operation || p.operation->isDone();
  }
  return true;
}

// Resumes the top coroutine until one waits for something other than a child, the stack runs empty
// or a kill is asked for.
void Engine::StepRoutine(RoutineEntry& e) {
  e.running = true;
  while (!e.stack.empty() && !e.killRequested) {
    Routine::Handle top = e.stack.back();
    // Cleared so that a wait left from the last suspension is not read again after this resume.
    top.promise().wait = Routine::WaitKind::None;
    top.resume();
    if (e.killRequested) break;
    if (top.done()) {
      // The failure ends here: it is logged, and a waiting parent is resumed as if the child had
      // finished normally.
      if (auto err = top.promise().error) {
        try {
          std::rethrow_exception(err);
        } catch (const std::exception& ex) {
          Log::Error("routine of " + (e.owner ? e.owner->ToString() : std::string("(none)")) + " failed: " + ex.what());
        } catch (...) {
          Log::Error("routine failed");
        }
      }
      top.destroy();
      e.stack.pop_back();
      continue;  // the parent goes on at once
    }
    auto& p = top.promise();
    switch (p.wait) {
      case Routine::WaitKind::Child:
        if (p.child) {
          // The stack takes over the child's handle, and the loop runs the child at once, in the
          // same frame.
          e.stack.push_back(std::exchange(p.child, {}));
          continue;
        }
        continue;
      case Routine::WaitKind::Seconds:
        // Waits become deadlines at the moment of suspension: 0.5 seconds asked for at time 2.0 is
        // due at 2.5.
        p.waitUntilTime = time_.time + p.waitSeconds;
        break;
      case Routine::WaitKind::RealSeconds:
        p.waitUntilTime = time_.unscaledTime + p.waitSeconds;
        break;
      case Routine::WaitKind::Frame:
        p.waitFrame = time_.frameCount;
        break;
      default:
        break;
    }
    break;
  }
  e.running = false;
  if (e.killRequested) {
    e.killRequested = false;
    // `running` is false by now, so this call really destroys the stack.
    KillRoutine(e);
  }
  if (e.stack.empty()) e.dead = true;
}

void Engine::TickRoutines() {
  // Routines started during the walk have already run to their first wait; they get their next
  // turn in the next frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.dead) continue;
    // An inactive or disabled owner ends the routine for good; enabling it again does not resume
    // it.
    if (e.ownerRaw && (!e.owner || !e.owner->isActiveAndEnabled())) {
      KillRoutine(e);
      continue;
    }
    if (!RoutineReady(e)) continue;
    StepRoutine(e);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& e) { return e->dead; }),
                  routines_.end());
}

// ---- delayed calls ----

uint64_t Engine::Invoke(Component* owner, std::function<void()> fn, float delay, float interval, bool realtime) {
  auto e = std::make_unique<InvokeEntry>();
  e->id = nextId_++;
  e->owner = Ref<Component>(owner);
  e->hasOwner = owner != nullptr;
  e->realtime = realtime;
  // A negative delay counts as zero. Even then the call waits for the next TickInvokes and never
  // runs inside Invoke.
  e->at = (realtime ? time_.unscaledTime : time_.time) + std::max(0.0f, delay);
  e->interval = interval;
  e->fn = std::move(fn);
  uint64_t id = e->id;
  invokes_.push_back(std::move(e));
  return id;
}

void Engine::CancelInvoke(uint64_t id) {
  for (auto& e : invokes_)
    if (e->id == id) e->dead = true;
}

void Engine::CancelInvokesOf(const Component* owner) {
  for (auto& e : invokes_)
    if (e->hasOwner && e->owner.Is(owner)) e->dead = true;
}

void Engine::TickInvokes() {
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    InvokeEntry* e = invokes_[i].get();  // stable while the call adds invokes
    if (e->dead) continue;
    // Only a gone owner drops the call; unlike routines, delayed calls go on while the owner is
    // inactive.
    if (e->hasOwner && !e->owner) {
      e->dead = true;
      continue;
    }
    double now = e->realtime ? time_.unscaledTime : time_.time;
    if (now + 1e-9 < e->at) continue;
    // Rescheduled before the call and from the due time, so the period does not drift: due at 1.0
    // with interval 0.5 and run at 1.02, it is next due at 1.5. The minimum keeps an interval of 0
    // moving forward; it fires at most once per tick.
    if (e->interval >= 0)
      e->at += std::max(e->interval, 1e-4);
    else
      e->dead = true;
    try {
      e->fn();
    } catch (const std::exception& ex) {
      Log::Error(std::string("delayed call failed: ") + ex.what());
    }
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const auto& e) { return e->dead; }),
                 invokes_.end());
}

}  // namespace engine
