#pragma once
// Reused payload objects for the events a battle sends on every hit (hurt reports, life bars,
// combo counts), so a fight allocates nothing once each pool holds the payloads in flight.
//
// A payload handed out is shared with the bus and with any listener that keeps its pointer; a
// pooled object is rebuilt in place only when the pool is its last holder (use count 1), so
// whoever still holds one never sees it change. Payloads keep their constructor-set const
// fields: the object is destroyed and constructed anew in its own storage, which C++20 allows
// for an object that is not itself const (the pool makes them non-const).
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace Game::Scripts::Game::EventArgs {

// How many payloads of each kind the running engine's pools keep: a battle raises it from its
// crowd at load (a blow on 300 enemies sends 300 hurt reports in one frame), never lowers it.
struct PayloadCapacity {
  static constexpr std::size_t kDefault = 256;
  std::size_t perKind = kDefault;
};

template <class T>
class PayloadPool {
 public:
  // Beyond this many payloads in flight (or the engine's PayloadCapacity, when larger), extra ones
  // are made and dropped as usual.
  static constexpr std::size_t kMaxPooled = PayloadCapacity::kDefault;

  template <class... A>
  std::shared_ptr<T> Make(A&&... args) {
    const std::size_t n = pool_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t at = cursor_ + i < n ? cursor_ + i : cursor_ + i - n;
      std::shared_ptr<T>& slot = pool_[at];
      if (slot.use_count() != 1) continue;
      cursor_ = at + 1 < n ? at + 1 : 0;
      T* object = slot.get();
      // Built first: an argument may refer to the slot's own object or what it holds.
      T fresh(std::forward<A>(args)...);
      std::destroy_at(object);
      std::construct_at(object, std::move(fresh));
      return slot;
    }
    auto made = std::make_shared<T>(std::forward<A>(args)...);
    if (n < Capacity()) {
      if (pool_.capacity() == n) pool_.reserve(Capacity());  // one growth to the full size
      pool_.push_back(made);
    }
    return made;
  }

  std::size_t Size() const { return pool_.size(); }
  std::size_t Capacity() const {
    const engine::Engine* eng = engine::Engine::Current();
    const PayloadCapacity* capacity = eng ? eng->Get<PayloadCapacity>() : nullptr;
    return capacity && capacity->perKind > kMaxPooled ? capacity->perKind : kMaxPooled;
  }

 private:
  std::vector<std::shared_ptr<T>> pool_;
  std::size_t cursor_ = 0;
};

// Raises the payload pools of `engine` to keep `perKind` payloads of each kind.
inline void ReservePayloads(engine::Engine& engine, std::size_t perKind) {
  PayloadCapacity& capacity = engine.GetOrAdd<PayloadCapacity>();
  if (perKind > capacity.perKind) capacity.perKind = perKind;
}

// A payload of type T from the running engine's pool (a fresh object without an engine).
template <class T, class... A>
std::shared_ptr<T> PooledPayload(A&&... args) {
  if (engine::Engine* eng = engine::Engine::Current())
    return eng->GetOrAdd<PayloadPool<T>>().Make(std::forward<A>(args)...);
  return std::make_shared<T>(std::forward<A>(args)...);
}

}  // namespace Game::Scripts::Game::EventArgs
