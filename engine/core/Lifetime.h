#pragma once
// A life that weak watchers can see end: scene objects, components and plain objects that own
// listeners (bus listeners, control handlers) all have one. A watcher reads "gone" from the moment
// the owner is destroyed; it never keeps the owner alive and costs nothing to copy.
#include <memory>

namespace engine {

class WeakLife;

class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  // A copy is another life: it gets its own token.
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() = default;

  WeakLife Watch() const;

 private:
  friend class WeakLife;
  std::shared_ptr<const void> token_;
};

// Watches one Lifetime. Empty (never alive) when default-made.
class WeakLife {
 public:
  WeakLife() = default;
  explicit WeakLife(const Lifetime* life) {
    if (life) token_ = life->token_;
  }
  bool Alive() const { return !token_.expired(); }

 private:
  std::weak_ptr<const void> token_;
};

inline WeakLife Lifetime::Watch() const { return WeakLife(this); }

}  // namespace engine
