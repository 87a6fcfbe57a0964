#pragma once
// The enabled members of one kind of component that the engine advances once a frame in a phase
// of its own rather than in Update (animators, particle systems): an engine service, made by the
// first member, that advances every member by the frame's scaled delta.
//
// A member added while the set ticks starts with the next frame; one removed while it ticks is
// skipped from then on (its place is cleared and the list closed up after the tick). Members are
// advanced in the order they were added, skipping those whose destroy has been asked for.
//
//   class Animators : public TickSet<Animator> {  // Animator has Advance(float)
//    public:
//     explicit Animators(Engine& e) : TickSet(e, FramePhase::Animate, HookOrder::kAnimators) {}
//   };
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

template <class T>
class TickSet {
 public:
  TickSet(Engine& engine, FramePhase phase, int order) : engine_(engine) {
    hook_ = engine.AddFrameHook(phase, [this] { Tick(); }, order);
  }
  ~TickSet() { engine_.RemoveFrameHook(hook_); }
  TickSet(const TickSet&) = delete;
  TickSet& operator=(const TickSet&) = delete;

  void Add(T* member) {
    if (std::find(list_.begin(), list_.end(), member) == list_.end()) list_.push_back(member);
  }
  void Remove(T* member) {
    auto it = std::find(list_.begin(), list_.end(), member);
    if (it == list_.end()) return;
    if (ticking_) {
      *it = nullptr;
      holes_ = true;
    } else {
      list_.erase(it);
    }
  }
  size_t size() const { return list_.size(); }

  void Tick() {
    const float dt = static_cast<float>(engine_.time().deltaTime);
    ticking_ = true;
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i)
      if (T* m = list_[i]; m && !m->IsDestroying()) m->Advance(dt);
    ticking_ = false;
    if (holes_) {
      std::erase(list_, nullptr);
      holes_ = false;
    }
  }

  // Calls fn with every member whose destroy has not been asked for, in the order they were added.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const T* m : list_)
      if (m && !m->IsDestroying()) fn(*m);
  }

 private:
  Engine& engine_;
  uint64_t hook_ = 0;
  std::vector<T*> list_;
  bool ticking_ = false;
  bool holes_ = false;
};

}  // namespace engine
