#pragma once
// Step-by-step routines as C++20 coroutines, run by the engine once per frame.
//
//   engine::Routine LoadConfig() {
//     co_await engine::WaitSeconds{0.5f};
//     auto request = assets.LoadAsync("Csv/csv");
//     co_await engine::WaitAsync{request};
//     co_await Child();            // runs a nested routine to its end
//   }
//   component->StartRoutine(LoadConfig());
//
// A routine runs at once up to its first wait. It belongs to the component that started it and
// stops (its frame destroyed, no further code runs) when that component is disabled or destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;

// The waits have constructors on purpose: GCC 12 frees an aggregate temporary twice when it is
// built inside a co_await expression.
struct WaitSeconds {
  WaitSeconds(float s, bool real = false) : seconds(s), realtime(real) {}
  float seconds = 0;
  bool realtime = false;
};
struct NextFrame {};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};
struct WaitAsync {
  explicit WaitAsync(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
  std::shared_ptr<AsyncOperation> operation;
};

struct Routine {
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Seconds, RealSeconds, Frame, Until, Async, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double waitUntilTime = 0;  // absolute, on the clock of the wait kind
    double waitSeconds = 0;
    int64_t waitFrame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    Handle child;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitSeconds w) {
      wait = w.realtime ? WaitKind::RealSeconds : WaitKind::Seconds;
      waitSeconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      wait = WaitKind::Frame;
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      wait = WaitKind::Until;
      predicate = std::move(w.predicate);
      return {};
    }
    std::suspend_always await_transform(WaitAsync w) {
      wait = WaitKind::Async;
      operation = std::move(w.operation);
      return {};
    }
    std::suspend_always await_transform(Routine&& r) {
      wait = WaitKind::Child;
      child = std::exchange(r.handle, {});
      return {};
    }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle) handle.destroy();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }

  Handle handle;
};

// Identifies a running routine; empty when the start failed or the routine already ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  uint64_t id_ = 0;
};

}  // namespace engine
