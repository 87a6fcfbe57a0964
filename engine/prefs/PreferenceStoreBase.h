#pragma once
// The shared body of the preference stores: every read is served from an in-memory mirror of the
// whole store, every write goes to the backend first and reaches the mirror only once the backend
// has taken it. The memory store is this with a backend that always succeeds.
//
// A store may run a writer thread (StartWriter): handed-over batches then reach the mirror at once
// and the backend on that thread, one transaction each, in the order they were handed over. Every
// other write first waits for the writer to finish what it holds and then runs on the caller's
// thread as before, so the backend only ever sees one thread at a time and the order of all
// writes is the order they were made in.
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

struct PreferenceValue {
  // The numbers are stored in files: never renumber.
  enum class Type : int { String = 0, Int = 1, Float = 2 };
  Type type = Type::String;
  std::string text;
  int32_t i = 0;
  float f = 0;

  static PreferenceValue OfString(std::string s) { return {Type::String, std::move(s), 0, 0}; }
  static PreferenceValue OfInt(int32_t v) { return {Type::Int, {}, v, 0}; }
  static PreferenceValue OfFloat(float v) { return {Type::Float, {}, 0, v}; }
};

class PreferenceStoreBase : public PreferenceStore {
 public:
  bool SetString(const std::string& key, const std::string& value) override;
  bool SetInt(const std::string& key, int32_t value) override;
  bool SetFloat(const std::string& key, float value) override;
  std::string GetString(const std::string& key, const std::string& def = "") const override;
  int32_t GetInt(const std::string& key, int32_t def = 0) const override;
  float GetFloat(const std::string& key, float def = 0) const override;
  bool HasKey(const std::string& key) const override;
  bool DeleteKey(const std::string& key) override;
  std::vector<std::string> Keys() const override;
  bool Batch(const std::function<bool(PreferenceStore&)>& writes) override;
  bool HandOver(const std::function<bool(PreferenceStore&)>& writes) override;
  void Drain() override;
  std::string ValueText(const std::string& key) const override;

 protected:
  // The backend, called with the store's lock held. Each answers false on failure, after logging.
  // Outside a transaction a write must be durable when it returns.
  virtual bool WriteValue(const std::string& key, const PreferenceValue& value) = 0;
  virtual bool EraseValue(const std::string& key) = 0;
  virtual bool BeginTransaction() = 0;
  virtual bool CommitTransaction() = 0;
  virtual void RollbackTransaction() = 0;

  // Fills the mirror while opening, before the store is handed out.
  void LoadMirrored(std::string key, PreferenceValue value) { values_[std::move(key)] = std::move(value); }

  // From now on handed-over batches commit on a thread of their own.
  void StartWriter();
  // Commits everything handed over and ends the thread. A derived store calls it in its destructor,
  // while its backend still stands.
  void StopWriter();

 private:
  // One write as the writer replays it: a value, or the key's removal.
  struct Op {
    std::string key;
    PreferenceValue value;
    bool erase = false;
  };
  // A handed-over batch: its first `count` ops. Spent batches keep their ops' storage for the next.
  struct Handed {
    std::vector<Op> ops;
    size_t count = 0;
  };
  // A mirror entry as it was before a write of the open transaction.
  struct Undo {
    std::string key;
    bool existed = false;
    PreferenceValue value;
  };

  bool Put(const std::string& key, const PreferenceValue& value);
  const PreferenceValue* Find(const std::string& key, PreferenceValue::Type type) const;
  bool RunWrites(const std::function<bool(PreferenceStore&)>& writes);
  void Remember(const std::string& key);
  void Collect(const std::string& key, const PreferenceValue* value);
  void UndoMirror();
  // With the lock held: waits until the writer is idle, then commits what failed behind it, so the
  // caller may use the backend itself.
  void WaitForWriter();
  // Writes of `ops` into the open transaction; false on the first that fails.
  bool ReplayOps(const Op* ops, size_t count);
  // One transaction of the failed writes still kept and `batch`; on failure `batch` joins them.
  void CommitBehind(Handed& batch);
  // A write made directly replaces what is kept for the same key.
  void ForgetKept(const std::string& key);
  void WriterLoop();

  // Recursive: a batch's writes take the lock again from inside Batch.
  mutable std::recursive_mutex mutex_;
  std::map<std::string, PreferenceValue> values_;
  PreferenceValue staged_;  // the value a setter is writing, its storage reused
  int depth_ = 0;           // nesting of Batch calls
  bool doomed_ = false;     // a write or an inner batch of the open transaction failed
  // Mirror entries as they were before each write of the open transaction, oldest first: the
  // first `undoCount_`, the rest kept for their storage.
  std::vector<Undo> undo_;
  size_t undoCount_ = 0;
  Handed* collecting_ = nullptr;  // the handed-over batch being built

  // The writer's side. `queue_`, `spare_`, `busy_`, `stop_` under `queueMutex_`; `taking_` is the
  // writer's own; `kept_` (the writes of failed handed-over transactions, oldest first) belongs to
  // whoever holds the backend.
  std::mutex queueMutex_;
  std::condition_variable wake_, idle_;
  std::vector<Handed> queue_, taking_, spare_;
  bool busy_ = false;
  bool stop_ = false;
  std::vector<Op> kept_;
  std::thread writer_;
};

}  // namespace engine
