#include "engine/core/Lifetime.h"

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
}  // namespace

WeakLife LifeTable::Begin(void* target) {
  uint32_t slot = freeHead_;
  if (slot == kNoSlot) {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    freeHead_ = slots_[slot].nextFree;
  }
  Slot& s = slots_[slot];
  s.target = target;
  s.nextFree = kNoSlot;
  ++live_;
  return WeakLife(this, slot, s.gen);
}

void LifeTable::End(const WeakLife& life) {
  if (life.table_ != this || life.slot_ >= slots_.size()) return;
  Slot& s = slots_[life.slot_];
  if (s.gen != life.gen_ || !s.target) return;
  s.target = nullptr;
  --live_;
  // A slot whose generation wrapped round is never handed out again: an old handle could match it.
  if (++s.gen == 0) return;
  s.nextFree = freeHead_;
  freeHead_ = life.slot_;
}

void LifeTable::EndAll() {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].target) End(WeakLife(this, i, slots_[i].gen));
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
