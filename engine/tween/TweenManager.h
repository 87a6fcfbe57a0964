#pragma once
// The tween service: owns every tween, advances them once per frame in the Animate phase (scaled
// time, or real time per tween), kills those whose target was destroyed, and recycles their
// records so a steady frame allocates nothing.
//
// Callbacks (completion, update, kill) may create, kill or complete any tween, themselves
// included: records are only recycled once no tween code is on the stack.
//
// Each live tween holds a life in the engine's life table whose target is its record; handles
// watch that life, so a killed tween, a recycled record or a manager that has gone all read as
// "not active".
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;

// What a tween animates. Start captures the start value when the tween starts (after its delay);
// Apply sets the value for eased progress p, landing exactly on the end value at p == 1 and on the
// start value at p == 0.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  virtual void Start() = 0;
  virtual void Apply(float p) = 0;
  // Incremental loops: the next loop runs from this loop's end by the same change.
  virtual void Increment() {}
  // The end value becomes an offset from the start value.
  virtual void SetRelative(bool /*relative*/) {}
  // Lets go of what the driver holds (its callables) so it can wait in its manager for the next
  // tween of its kind; a driver answering false is destroyed when its tween goes.
  virtual bool Park() { return false; }
};

class TweenManager {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // One frame: the engine's scaled and real deltas.
  void Tick();
  void Tick(double scaledDelta, double realDelta);

  // A tween of `duration` seconds driving `driver` (none: a pure timer); killed when `target`
  // (optional) is destroyed.
  Tween Create(std::unique_ptr<TweenDriver> driver, float duration, Object* target = nullptr);
  TweenSequence CreateSequence();

  // Kills the tweens (sequence entries included) whose target is `target`; returns how many.
  // With `complete` the free-standing ones jump to their end and complete first.
  int KillTweensOf(const Object* target, bool complete = false);
  int KillAll(bool complete = false);

  // Live tweens and sequences, entries of sequences included.
  size_t ActiveCount() const;
  int CountTweensOf(const Object* target) const;
  // Tweens that belong to `target`: its own and those inside a sequence it owns (a sequence's
  // entries run under the sequence's target whatever their own).
  int CountTweensUnder(const Object* target) const;
  // Records held for reuse and in use.
  size_t PoolSize() const { return records_.size(); }
  // Room for `tweens` tweens at once, so tweening that many allocates nothing once each kind of
  // driver has been made that often (a battle sizes it from its crowd at load). Never shrinks.
  void Reserve(size_t tweens);
  size_t ParkedPerKind() const { return parkedPerKind_; }
  // Drivers waiting for reuse, all kinds together.
  size_t ParkedCount() const;

  // A driver of type D parked by a tween that has gone, or null (then the caller makes one):
  // steady tweening reuses drivers instead of allocating them.
  template <class D>
  std::unique_ptr<D> TakeParked() {
    for (auto& shelf : parked_) {
      if (*shelf.type != typeid(D)) continue;
      if (shelf.drivers.empty()) return nullptr;
      std::unique_ptr<TweenDriver> d = std::move(shelf.drivers.back());
      shelf.drivers.pop_back();
      return std::unique_ptr<D>(static_cast<D*>(d.release()));
    }
    return nullptr;
  }

  // Called when the frame hook is registered, so the hook goes with the manager.
  void SetHook(uint64_t hookId) { hookId_ = hookId; }

  // Seeds for shake tweens, in sequence from 1: the same run shakes the same way.
  uint32_t NextShakeSeed() { return shakeSeed_++; }

 private:
  friend class Tween;
  friend class TweenSequence;
  struct Record;
  struct Scope;

  static constexpr uint32_t kNone = UINT32_MAX;

  // The record of a live tween of any manager; null when the tween has gone.
  static Record* RecordOf(const WeakLife& life);
  static Record* RecordOf(const Tween& t);
  Record* Resolve(const Tween& t) const;
  uint32_t Acquire();

  void Advance(Record* r, double dt);
  void AdvanceSequence(Record* seq);
  void DriveChildren(Record* seq, double local, bool toEnd);
  void Rewind(Record* seq);
  void ApplyAt(Record* r, double local);
  void Finish(Record* r);
  void KillRecord(Record* r);
  void CompleteRecord(Record* r);
  void AddChild(Record* seq, const Tween& child, double at, const char* what);
  void Call(std::function<void()>& fn, const char* what);
  void Sweep();
  void Park(std::unique_ptr<TweenDriver> driver);

  struct Shelf {
    const std::type_info* type;
    std::vector<std::unique_ptr<TweenDriver>> drivers;
  };
  // Enough for a crowd's damage numbers: a blow on 30 enemies starts two tweens per number, and the
  // next blow lands while the last ones still fly. Larger crowds raise it (Reserve).
  static constexpr size_t kParkedPerKind = 256;

  Engine& engine_;
  uint64_t hookId_ = 0;
  uint32_t shakeSeed_ = 1;
  std::vector<std::unique_ptr<Record>> records_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pendingFree_;
  std::vector<uint32_t> active_;  // free-standing tweens, in creation order
  int depth_ = 0;                 // tween code on the stack: defer recycling
  std::vector<Shelf> parked_;     // drivers waiting for reuse, by kind
  size_t parkedPerKind_ = kParkedPerKind;
};

// Installs the tween service on the engine (once; a second call returns the first) and registers
// its tick in the Animate phase.
TweenManager* InstallTweens(Engine& engine);

}  // namespace engine
