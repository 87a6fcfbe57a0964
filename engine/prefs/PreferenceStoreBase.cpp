#include "engine/prefs/PreferenceStoreBase.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/Log.h"

namespace engine {

bool PreferenceStoreBase::SetString(const std::string& key, const std::string& value) {
  return Put(key, PreferenceValue::OfString(value));
}
bool PreferenceStoreBase::SetInt(const std::string& key, int32_t value) { return Put(key, PreferenceValue::OfInt(value)); }
bool PreferenceStoreBase::SetFloat(const std::string& key, float value) {
  return Put(key, PreferenceValue::OfFloat(value));
}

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
  auto it = values_.find(key);
  undo_.emplace_back(key, it == values_.end() ? std::nullopt : std::optional<PreferenceValue>(it->second));
}

bool PreferenceStoreBase::Put(const std::string& key, PreferenceValue value) {
  std::lock_guard lock(mutex_);
  if (depth_ > 0 && doomed_) {
    // The transaction may already have been rolled back by the backend; a write now would
    // land on its own and break the batch's all-or-nothing promise.
    Log::Error("preference write of \"" + key + "\" refused: its batch has already failed");
    return false;
  }
  if (!WriteValue(key, value)) {
    if (depth_ > 0) doomed_ = true;
    return false;
  }
  Remember(key);
  values_[key] = std::move(value);
  return true;
}

bool PreferenceStoreBase::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (depth_ > 0 && doomed_) {
    Log::Error("preference delete of \"" + key + "\" refused: its batch has already failed");
    return false;
  }
  if (values_.count(key) == 0) return true;  // the mirror holds every key: nothing to erase
  if (!EraseValue(key)) {
    if (depth_ > 0) doomed_ = true;
    return false;
  }
  Remember(key);
  values_.erase(key);
  return true;
}

bool PreferenceStoreBase::RunWrites(const std::function<bool(PreferenceStore&)>& writes) {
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
  if (!BeginTransaction()) return false;
  depth_ = 1;
  doomed_ = false;
  undo_.clear();
  bool ok = RunWrites(writes) && !doomed_;
  depth_ = 0;
  if (ok && CommitTransaction()) {
    undo_.clear();
    return true;
  }
  RollbackTransaction();
  for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
    if (it->second)
      values_[it->first] = std::move(*it->second);
    else
      values_.erase(it->first);
  }
  if (!undo_.empty() || !ok) Log::Warning(fmt::format("preference batch rolled back ({} writes undone)", undo_.size()));
  undo_.clear();
  doomed_ = false;
  return false;
}

}  // namespace engine
