/*
 * Serves reads from the in-memory map and carries writes to a backend, either on the caller's
 * thread or through a queue emptied by a writer thread. Setters and DeleteKey write straight
 * through, or, while HandOver is collecting, only record the operation; both ways then update the
 * map. Batch and HandOver log the old map entries so that a failure can restore them. One
 * recursive lock guards the map and batch state, and a second guards the queue. Direct writes wait
 * for the writer first, because the backend and the list of failed writes have one user at a time.
 */
#include "engine/prefs/PreferenceStoreBase.h"

#include <fmt/format.h>

#include <exception>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// The setters stage the value in storage the store keeps, so a write over a key that holds a value
// no longer than the new one allocates nothing.
bool PreferenceStoreBase::SetString(const std::string& key, const std::string& value) {
  // Taken here as well as in Put, because staged_ is shared by all setters and must not change
  // between filling and storing it.
  std::lock_guard lock(mutex_);
  staged_.type = PreferenceValue::Type::String;
  staged_.text.assign(value);
  return Put(key, staged_);
}
bool PreferenceStoreBase::SetInt(const std::string& key, int32_t value) {
  std::lock_guard lock(mutex_);
  staged_.type = PreferenceValue::Type::Int;
  staged_.i = value;
  return Put(key, staged_);
}
bool PreferenceStoreBase::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(mutex_);
  staged_.type = PreferenceValue::Type::Float;
  staged_.f = value;
  return Put(key, staged_);
}

// The pointer leads into the map, so callers use it only while they hold the lock.
const PreferenceValue* PreferenceStoreBase::Find(const std::string& key, PreferenceValue::Type type) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.type == type ? &it->second : nullptr;
}

std::string PreferenceStoreBase::GetString(const std::string& key, const std::string& def) const {
  std::lock_guard lock(mutex_);
  const PreferenceValue* v = Find(key, PreferenceValue::Type::String);
  return v ? v->text : def;
}

int32_t PreferenceStoreBase::GetInt(const std::string& key, int32_t def) const {
  std::lock_guard lock(mutex_);
  const PreferenceValue* v = Find(key, PreferenceValue::Type::Int);
  return v ? v->i : def;
}

float PreferenceStoreBase::GetFloat(const std::string& key, float def) const {
  std::lock_guard lock(mutex_);
  const PreferenceValue* v = Find(key, PreferenceValue::Type::Float);
  return v ? v->f : def;
}

bool PreferenceStoreBase::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) != 0;
}

std::vector<std::string> PreferenceStoreBase::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [k, v] : values_) keys.push_back(k);
  return keys;
}

std::string PreferenceStoreBase::ValueText(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  switch (it->second.type) {
    case PreferenceValue::Type::String:
      return it->second.text;
    case PreferenceValue::Type::Int:
      return std::to_string(it->second.i);
    case PreferenceValue::Type::Float:
      return fmt::format("{}", it->second.f);  // shortest text that reads back to the same float
  }
  return {};
}

void PreferenceStoreBase::Remember(const std::string& key) {
  if (depth_ == 0) return;
  // Slots past undoCount_ are left from earlier batches and are overwritten before the vector
  // grows.
  if (undoCount_ == undo_.size()) undo_.emplace_back();
  Undo& u = undo_[undoCount_++];
  u.key.assign(key);
  auto it = values_.find(key);
  u.existed = it != values_.end();
  if (u.existed) u.value = it->second;
}

namespace {

// Assigns into the entry's own storage.
void Assign(PreferenceValue& to, const PreferenceValue& from) {
  to.type = from.type;
  // A number leaves the old text in place; that is harmless, since reads go by the type.
  if (from.type == PreferenceValue::Type::String) to.text.assign(from.text);
  to.i = from.i;
  to.f = from.f;
}

}  // namespace

bool PreferenceStoreBase::Put(const std::string& key, const PreferenceValue& value) {
  std::lock_guard lock(mutex_);
  if (depth_ > 0 && doomed_) {
    // The transaction may already have been rolled back by the backend; a write now would
    // land on its own and break the batch's all-or-nothing promise.
    Log::Error("preference write of \"" + key + "\" refused: its batch has already failed");
    return false;
  }
  if (collecting_) {
    Collect(key, &value);
  } else {
    // Inside a batch this wait has been done by Batch. Outside one, an older handed-over value
    // could otherwise reach the backend after this write.
    if (depth_ == 0) WaitForWriter();
    if (!WriteValue(key, value)) {
      if (depth_ > 0) doomed_ = true;
      return false;
    }
    if (depth_ == 0) ForgetKept(key);
  }
  // Must come before the map changes, since it copies the old entry.
  Remember(key);
  if (auto it = values_.find(key); it != values_.end())
    Assign(it->second, value);
  else
    values_.emplace(key, value);
  return true;
}

bool PreferenceStoreBase::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (depth_ > 0 && doomed_) {
    Log::Error("preference delete of \"" + key + "\" refused: its batch has already failed");
    return false;
  }
  // The mirror holds every key, those still on their way to the backend included.
  if (values_.count(key) == 0) return true;
  if (collecting_) {
    Collect(key, nullptr);
  } else {
    if (depth_ == 0) WaitForWriter();
    if (!EraseValue(key)) {
      if (depth_ > 0) doomed_ = true;
      return false;
    }
    if (depth_ == 0) ForgetKept(key);
  }
  Remember(key);
  values_.erase(key);
  return true;
}

bool PreferenceStoreBase::RunWrites(const std::function<bool(PreferenceStore&)>& writes) {
  // An empty function counts as a batch with no writes and succeeds.
  if (!writes) return true;
  try {
    return writes(*this);
  } catch (const std::exception& e) {
    Log::Error(std::string("preference batch failed: ") + e.what());
  } catch (...) {
    Log::Error("preference batch failed with an unknown exception");
  }
  return false;
}

void PreferenceStoreBase::UndoMirror() {
  // Newest first, so the oldest entry for a key has the last word. If a key went 1, 2, 3 in one
  // batch, the log holds 1 then 2; undoing sets 2, then 1.
  for (size_t n = undoCount_; n-- > 0;) {
    Undo& u = undo_[n];
    if (u.existed)
      Assign(values_[u.key], u.value);
    else
      values_.erase(u.key);
  }
}

bool PreferenceStoreBase::Batch(const std::function<bool(PreferenceStore&)>& writes) {
  std::lock_guard lock(mutex_);
  if (depth_ > 0) {
    // Joins the outer transaction: its failure dooms the whole outer batch.
    if (doomed_) return false;
    ++depth_;
    bool ok = RunWrites(writes);
    --depth_;
    if (!ok) doomed_ = true;
    return ok;
  }
  WaitForWriter();
  if (!BeginTransaction()) return false;
  depth_ = 1;
  doomed_ = false;
  undoCount_ = 0;
  // The doomed_ test catches a callback that ignored a failed write and still answered true.
  bool ok = RunWrites(writes) && !doomed_;
  depth_ = 0;
  if (ok && CommitTransaction()) {
    // These keys now have newer committed values, so writes kept from failed background
    // transactions must not be replayed over them.
    for (size_t n = 0; n < undoCount_; ++n) ForgetKept(undo_[n].key);
    undoCount_ = 0;
    return true;
  }
  RollbackTransaction();
  UndoMirror();
  if (undoCount_ > 0 || !ok) Log::Warning(fmt::format("preference batch rolled back ({} writes undone)", undoCount_));
  undoCount_ = 0;
  doomed_ = false;
  return false;
}

// ---- the writer ----

void PreferenceStoreBase::Collect(const std::string& key, const PreferenceValue* value) {
  // Only the operation is recorded here; the backend sees it when the writer replays the batch.
  Handed& batch = *collecting_;
  if (batch.count == batch.ops.size()) batch.ops.emplace_back();
  Op& op = batch.ops[batch.count++];
  op.key.assign(key);
  op.erase = value == nullptr;
  if (value) Assign(op.value, *value);
}

bool PreferenceStoreBase::HandOver(const std::function<bool(PreferenceStore&)>& writes) {
  // The lock is recursive, so Batch can take it again.
  std::lock_guard lock(mutex_);
  // Inside a batch it joins that batch; without a writer it is a batch of its own.
  if (depth_ > 0 || !writer_.joinable()) return Batch(writes);
  Handed batch;
  {
    std::lock_guard q(queueMutex_);
    if (!spare_.empty()) {
      batch = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  // Resets the count but not the ops, whose strings are reused by Collect.
  batch.count = 0;
  // Points at a local, so it is cleared below before the batch is moved away.
  collecting_ = &batch;
  depth_ = 1;
  doomed_ = false;
  undoCount_ = 0;
  const bool ok = RunWrites(writes) && !doomed_;
  depth_ = 0;
  collecting_ = nullptr;
  if (!ok) {
    UndoMirror();
    Log::Warning(fmt::format("preference batch given up before it was handed over ({} writes undone)", undoCount_));
  }
  undoCount_ = 0;
  doomed_ = false;
  {
    std::lock_guard q(queueMutex_);
    // An empty or abandoned batch goes back to the spares and never costs a transaction.
    if (ok && batch.count > 0)
      queue_.push_back(std::move(batch));
    else
      spare_.push_back(std::move(batch));
  }
  if (ok) wake_.notify_one();
  return ok;
}

void PreferenceStoreBase::Drain() {
  std::lock_guard lock(mutex_);
  if (!writer_.joinable()) return;
  std::unique_lock q(queueMutex_);
  // The store's lock stays held, so no other thread can hand over more meanwhile. The writer takes
  // only queueMutex_ and can still finish.
  idle_.wait(q, [this] { return queue_.empty() && !busy_; });
}

void PreferenceStoreBase::WaitForWriter() {
  if (!writer_.joinable()) return;
  {
    std::unique_lock q(queueMutex_);
    idle_.wait(q, [this] { return queue_.empty() && !busy_; });
  }
  // The writer is idle and nothing new is handed over while the lock is held: the backend is ours.
  if (!kept_.empty()) {
    // An empty batch makes CommitBehind retry just the kept writes. If that fails again they stay
    // kept, and the caller goes on with its own write.
    Handed none;
    CommitBehind(none);
  }
}

bool PreferenceStoreBase::ReplayOps(const Op* ops, size_t count) {
  for (size_t n = 0; n < count; ++n) {
    const Op& op = ops[n];
    if (!(op.erase ? EraseValue(op.key) : WriteValue(op.key, op.value))) return false;
  }
  return true;
}

void PreferenceStoreBase::CommitBehind(Handed& batch) {
  // Kept writes go first because they are older: with a=1 kept and a=2 in the batch, the backend
  // ends at 2. The first failing step skips the rest, commit included.
  const bool ok = BeginTransaction() && ReplayOps(kept_.data(), kept_.size()) &&
                  ReplayOps(batch.ops.data(), batch.count) && CommitTransaction();
  if (ok) {
    kept_.clear();
    return;
  }
  RollbackTransaction();
  // Kept in order, so the next transaction still writes the newest value of each key last.
  for (size_t n = 0; n < batch.count; ++n) kept_.push_back(batch.ops[n]);
  Log::Error(fmt::format("saving in the background failed; {} writes are kept and go again with the next save",
                         kept_.size()));
}

void PreferenceStoreBase::ForgetKept(const std::string& key) {
  if (kept_.empty()) return;
  // Suppose a=5 is kept and a=7 has just been written directly; leaving the 5 would let a later
  // replay put it back over the 7.
  std::erase_if(kept_, [&](const Op& op) { return op.key == key; });
}

void PreferenceStoreBase::WriterLoop() {
  std::unique_lock q(queueMutex_);
  for (;;) {
    wake_.wait(q, [this] { return stop_ || !queue_.empty(); });
    // A stop request alone does not end the loop while batches are queued.
    if (queue_.empty()) break;  // stopping, and everything is written
    // Everything handed over so far, in order; both vectors keep their storage.
    taking_.swap(queue_);
    // Set under the same lock as the swap, so a waiter never sees an empty queue while its batches
    // are still uncommitted.
    busy_ = true;
    // Unlocked during the backend work, so callers can queue more batches without waiting for the
    // disk.
    q.unlock();
    for (Handed& batch : taking_) CommitBehind(batch);
    q.lock();
    for (Handed& batch : taking_) spare_.push_back(std::move(batch));
    taking_.clear();
    busy_ = false;
    // If more arrived meanwhile, waiters sleep on until a later round empties the queue.
    if (queue_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

void PreferenceStoreBase::StartWriter() {
  if (writer_.joinable()) return;
  // Cleared so that a writer can be started again after StopWriter.
  stop_ = false;
  writer_ = std::thread([this] { WriterLoop(); });
}

void PreferenceStoreBase::StopWriter() {
  std::lock_guard lock(mutex_);
  if (!writer_.joinable()) return;
  {
    std::lock_guard q(queueMutex_);
    stop_ = true;
  }
  wake_.notify_one();
  // Joining with the store's lock held cannot deadlock, because the writer never takes that lock.
  // Afterwards writer_ is not joinable, and HandOver falls back to Batch.
  writer_.join();
  // A last try for what failed behind: the process may be ending.
  if (!kept_.empty()) {
    Handed none;
    CommitBehind(none);
  }
}

}  // namespace engine
