/*
 * Hands out and ends the slots behind weak handles, and passes whole tables from one engine to the
 * next. Begin pops a slot from the free list, or appends one, and returns its number and
 * generation; End checks both before it clears the slot and pushes it back. Neither call searches,
 * as free slots are linked through nextFree. Numbering a table and using the spare list take
 * locks; slot work takes none.
 */
#include "engine/core/Lifetime.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Tables left by engines that have gone. Deliberately never destroyed: handles and lives in static
// storage may still be read or ended during process exit.
struct Spare {
  std::mutex lock;
  std::vector<LifeTable*> tables;
};
Spare& Spares() {
  static Spare* spare = new Spare();
  return *spare;
}
std::mutex& NumberLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}
uint32_t g_nextNumber = 1;

[[noreturn]] void OutOfHandles(const char* what) {
  std::fprintf(stderr, "engine: %s; weak handles cannot name more\n", what);
  std::abort();
}
}  // namespace

LifeTable::LifeTable() {
  std::lock_guard lock(NumberLock());
  // Numbers run from 1 to 255, as 8 bits of a handle's key hold them and 0 means no table; a 256th
  // table aborts the process.
  if (g_nextNumber >= kMaxTables) OutOfHandles("too many life tables were made");
  number_ = g_nextNumber++;
  numbered_[number_].store(this, std::memory_order_release);
}

LifeTable::~LifeTable() { numbered_[number_].store(nullptr, std::memory_order_release); }

WeakLife LifeTable::Begin(void* target) {
  uint32_t slot = freeHead_;
  if (slot == kNoSlot) {
    // Slot 16777215 is the last that fits the key's low 24 bits; one more would spill into the
    // table number.
    if (slots_.size() > WeakLife::kSlotMask) OutOfHandles("more lives are alive at once than a table holds");
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    freeHead_ = slots_[slot].nextFree;
  }
  Slot& s = slots_[slot];
  s.target = target;
  s.nextFree = kNoSlot;
  ++live_;
  return WeakLife(number_, slot, s.gen);
}

void LifeTable::End(const WeakLife& life) {
  if (life.tableNumber() != number_ || life.slot() >= slots_.size()) return;
  Slot& s = slots_[life.slot()];
  if (s.gen != life.gen_ || !s.target) return;
  s.target = nullptr;
  --live_;
  // A slot whose generation wrapped round is never handed out again: an old handle could match it.
  if (++s.gen == 0) return;
  s.nextFree = freeHead_;
  freeHead_ = life.slot();
}

void LifeTable::EndAll() {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].target) End(WeakLife(number_, i, slots_[i].gen));
}

LifeTable* LifeTable::Take() {
  Spare& spare = Spares();
  std::lock_guard lock(spare.lock);
  if (spare.tables.empty()) return new LifeTable();
  LifeTable* t = spare.tables.back();
  spare.tables.pop_back();
  return t;
}

void LifeTable::Retire(LifeTable* table) {
  if (!table) return;
  // Lives end before the table is shared, so the next Take finds no live slot in it.
  table->EndAll();
  Spare& spare = Spares();
  std::lock_guard lock(spare.lock);
  spare.tables.push_back(table);
}

LifeTable& LifeTable::Detached() {
  static LifeTable* table = new LifeTable();
  return *table;
}

LifeTable& LifeTable::Current() {
  Engine* e = Engine::Current();
  return e ? e->lives() : Detached();
}

}  // namespace engine
