#pragma once
// The shared body of the preference stores: every read is served from an in-memory mirror of the
// whole store, every write goes to the backend first and reaches the mirror only once the backend
// has taken it. The memory store is this with a backend that always succeeds.
#include <map>
#include <mutex>
#include <optional>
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

 private:
  bool Put(const std::string& key, PreferenceValue value);
  const PreferenceValue* Find(const std::string& key, PreferenceValue::Type type) const;
  bool RunWrites(const std::function<bool(PreferenceStore&)>& writes);
  void Remember(const std::string& key);

  // Recursive: a batch's writes take the lock again from inside Batch.
  mutable std::recursive_mutex mutex_;
  std::map<std::string, PreferenceValue> values_;
  int depth_ = 0;        // nesting of Batch calls
  bool doomed_ = false;  // a write or an inner batch of the open transaction failed
  // Mirror entries as they were before each write of the open transaction, oldest first.
  std::vector<std::pair<std::string, std::optional<PreferenceValue>>> undo_;
};

}  // namespace engine
