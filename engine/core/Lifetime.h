#pragma once
// Lives and the weak handles that watch them, one slot + generation scheme for everything watched
// weakly: scene objects and components (through Ref), plain objects that own listeners, and tweens.
//
// A life takes a slot of a LifeTable and the slot's current generation. Ending it bumps the
// generation, so every handle reads "gone" at once, and puts the slot back on the free list. A
// handle is a table, a slot and a generation with no count to keep: copying it is a plain copy,
// reading it one compare.
//
// Who owns a table: each engine takes one when it starts and uses it for every life made while it
// runs. Tables are never freed. When an engine goes, every life still in its table is ended and the
// process keeps the table for the next engine, so a handle that outlives its engine reads empty
// instead of pointing at freed memory. Lives made while no engine runs use a table of their own
// that is never retired. A table is touched only from its engine's thread; taking and retiring
// tables is locked.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class LifeTable;
class Lifetime;

// Watches one life. Empty (never alive) when default-made.
class WeakLife {
 public:
  WeakLife() = default;
  explicit WeakLife(const Lifetime* life);

  inline bool Alive() const;
  // What the life was begun with (the Lifetime itself for lives); null once it has ended.
  inline void* Target() const;
  bool operator==(const WeakLife&) const = default;

 private:
  friend class LifeTable;
  friend class Lifetime;
  WeakLife(LifeTable* table, uint32_t slot, uint32_t gen) : table_(table), slot_(slot), gen_(gen) {}

  LifeTable* table_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

class LifeTable {
 public:
  LifeTable() = default;
  LifeTable(const LifeTable&) = delete;
  LifeTable& operator=(const LifeTable&) = delete;

  // A new life standing for `target` (never null).
  WeakLife Begin(void* target);
  // Ends the life; a handle that has already ended (or belongs to another table) is ignored.
  void End(const WeakLife& life);
  bool Alive(uint32_t slot, uint32_t gen) const { return slots_[slot].gen == gen; }
  void* Target(uint32_t slot, uint32_t gen) const {
    const Slot& s = slots_[slot];
    return s.gen == gen ? s.target : nullptr;
  }
  size_t liveCount() const { return live_; }
  // Slots ever made (live and free); a table only grows.
  size_t slotCount() const { return slots_.size(); }

  // A table for a starting engine (one an earlier engine left, when there is one).
  static LifeTable* Take();
  // Ends every life still in `table` and keeps the table for a later Take.
  static void Retire(LifeTable* table);
  // The table of lives made while no engine runs.
  static LifeTable& Detached();
  // The running engine's table, else the detached one.
  static LifeTable& Current();

 private:
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  struct Slot {
    void* target = nullptr;  // null while free
    uint32_t gen = 1;
    uint32_t nextFree = kNoSlot;
  };
  void EndAll();

  std::vector<Slot> slots_;
  uint32_t freeHead_ = kNoSlot;
  size_t live_ = 0;
};

inline bool WeakLife::Alive() const { return table_ && table_->Alive(slot_, gen_); }
inline void* WeakLife::Target() const { return table_ ? table_->Target(slot_, gen_) : nullptr; }

// A life that weak watchers can see end. It joins the table of the engine running when it is made.
class Lifetime {
 public:
  Lifetime() : self_(LifeTable::Current().Begin(this)) {}
  // A copy is another life.
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() { End(); }

  // A handle that reads "gone" once this object has been destroyed. A life whose engine has gone
  // while the object stayed joins the running engine's table again here.
  WeakLife Watch() const {
    if (!self_.Alive()) self_ = LifeTable::Current().Begin(const_cast<Lifetime*>(this));
    return self_;
  }

 protected:
  // Moves the life into `table` (an object placed under another engine than the one it was made
  // in); watchers of the old life read it as gone. False, and nothing changes, when the life is
  // in `table` already.
  bool JoinTable(LifeTable& table) {
    if (self_.table_ == &table) return false;
    End();
    self_ = table.Begin(this);
    return true;
  }

 private:
  void End() {
    if (self_.table_) self_.table_->End(self_);
  }
  mutable WeakLife self_;
};

inline WeakLife::WeakLife(const Lifetime* life) {
  if (life) *this = life->Watch();
}

}  // namespace engine
