#pragma once
// Lives and the weak handles that watch them, one slot + generation scheme for everything watched
// weakly: scene objects and components (through Ref), plain objects that own listeners, and tweens.
//
// A life takes a slot of a LifeTable and the slot's current generation. Ending it bumps the
// generation, so every handle reads "gone" at once, and puts the slot back on the free list. A
// handle is a table number, a slot and a generation packed in 8 bytes with no count to keep:
// copying it is a plain copy, reading it one compare. Kept that small so that a weak reference
// (a pointer and a handle) fits the inline buffer of a std::function: callbacks that capture one
// allocate nothing.
//
// Who owns a table: each engine takes one when it starts and uses it for every life made while it
// runs. Tables are never freed. When an engine goes, every life still in its table is ended and the
// process keeps the table for the next engine, so a handle that outlives its engine reads empty
// instead of pointing at freed memory. Lives made while no engine runs use a table of their own
// that is never retired. A table is touched only from its engine's thread; taking and retiring
// tables is locked.
#include <atomic>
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
  static constexpr uint32_t kSlotBits = 24;
  static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
  WeakLife(uint32_t tableNumber, uint32_t slot, uint32_t gen) : key_(tableNumber << kSlotBits | slot), gen_(gen) {}
  inline LifeTable* table() const;
  uint32_t slot() const { return key_ & kSlotMask; }
  uint32_t tableNumber() const { return key_ >> kSlotBits; }

  uint32_t key_ = 0;  // table number (0: none) in the high 8 bits, slot in the low 24
  uint32_t gen_ = 0;
};

class LifeTable {
 public:
  LifeTable();
  ~LifeTable();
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

  // The table a handle's number names; null for 0 and for a table that has been destroyed.
  static LifeTable* Numbered(uint32_t number) { return numbered_[number].load(std::memory_order_acquire); }

 private:
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  // Every table takes its own number for good: a number is never given again, so a handle of a
  // destroyed table can never match a later one. Engines reuse their tables (Take), so the
  // numbers in use stay as few as the engines that ever ran at once.
  static constexpr uint32_t kMaxTables = 1u << (32 - WeakLife::kSlotBits);
  static inline std::atomic<LifeTable*> numbered_[kMaxTables] = {};
  struct Slot {
    void* target = nullptr;  // null while free
    uint32_t gen = 1;
    uint32_t nextFree = kNoSlot;
  };
  void EndAll();

  std::vector<Slot> slots_;
  uint32_t freeHead_ = kNoSlot;
  size_t live_ = 0;
  uint32_t number_ = 0;
};

inline LifeTable* WeakLife::table() const { return key_ ? LifeTable::Numbered(tableNumber()) : nullptr; }
inline bool WeakLife::Alive() const {
  const LifeTable* t = table();
  return t && t->Alive(slot(), gen_);
}
inline void* WeakLife::Target() const {
  const LifeTable* t = table();
  return t ? t->Target(slot(), gen_) : nullptr;
}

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
    if (self_.table() == &table) return false;
    End();
    self_ = table.Begin(this);
    return true;
  }

 private:
  void End() {
    if (LifeTable* table = self_.table()) table->End(self_);
  }
  mutable WeakLife self_;
};

inline WeakLife::WeakLife(const Lifetime* life) {
  if (life) *this = life->Watch();
}

}  // namespace engine
