#pragma once
// The platform's key-value preference store: strings, 32-bit integers and floats under text keys.
// Every write is committed durably before it returns; Batch commits many writes in one transaction.
//
// A key holds one value of one type. A typed read of a key stored under another type answers the
// default, and a write of another type replaces the key's type.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PreferenceStore {
 public:
  virtual ~PreferenceStore();

  // Each setter answers false when the write failed (the failure is logged; the old value stays).
  virtual bool SetString(const std::string& key, const std::string& value) = 0;
  virtual bool SetInt(const std::string& key, int32_t value) = 0;
  virtual bool SetFloat(const std::string& key, float value) = 0;

  virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
  virtual int32_t GetInt(const std::string& key, int32_t def = 0) const = 0;
  virtual float GetFloat(const std::string& key, float def = 0) const = 0;

  virtual bool HasKey(const std::string& key) const = 0;
  // True once the key is gone (also when it was never there); false when the delete failed.
  virtual bool DeleteKey(const std::string& key) = 0;
  // Every key, sorted bytewise.
  virtual std::vector<std::string> Keys() const = 0;

  // Several writes in one transaction: either all land or none. A nested Batch joins the outer
  // one, so a failure anywhere inside rolls back the whole outermost batch. Answers false (and
  // rolls back) when `writes` answers false or throws, when any write inside failed, or when the
  // commit failed. After a failed write inside a batch, further writes of that batch are refused.
  virtual bool Batch(const std::function<bool(PreferenceStore&)>& writes) = 0;

  // A batch handed to the store's writer: its writes are seen by every read at once, and it
  // commits, all or nothing, after everything handed over or written before it and before
  // anything written after it. A store without a writer commits it before returning. Answers
  // false (and changes nothing) when `writes` answers false or throws. A commit that fails later
  // is logged and its writes go again with the next transaction, so the store never holds an
  // older value over a newer one. Every other write waits for what was handed over before it.
  virtual bool HandOver(const std::function<bool(PreferenceStore&)>& writes) { return Batch(writes); }
  // Waits until everything handed over has been committed (or has failed, logged).
  virtual void Drain() {}

  // Text form of a key's value for dumps: strings as they are, numbers in decimal ("" when absent).
  virtual std::string ValueText(const std::string& key) const = 0;

  // A copy of the whole store as it stands, written beside its file under the file's name with
  // `suffix` appended (and "-2", "-3", ... when that name is taken); `where` then names the copy.
  // False for a store without a file, or when the copy failed (logged). The store is unchanged.
  virtual bool KeepCopy(const std::string& suffix, std::string& where);
};

// A store that lives only as long as the object (tests, headless runs without a data folder).
std::unique_ptr<PreferenceStore> OpenMemoryPreferences();

// The data folder: `flag` when given (--data-dir), else $GAME_DATA_DIR, else $XDG_DATA_HOME/xiuxian,
// else ~/.local/share/xiuxian.
std::string DefaultDataDir(const std::string& flag = "");

}  // namespace engine
