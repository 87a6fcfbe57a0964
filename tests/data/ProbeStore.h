#pragma once
// A memory preference store that counts writes and transactions and can be told to fail string
// writes (or all writes).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace pdtest {

class ProbeStore : public engine::PreferenceStore {
 public:
  ProbeStore() : inner_(engine::OpenMemoryPreferences()) {}
  bool SetString(const std::string& key, const std::string& value) override {
    if (failWrites || failAfterWrites == 0) return false;
    if (failAfterWrites > 0) --failAfterWrites;
    ++writes;
    Commit();
    stringWrites.push_back({key, depth_ > 0});
    return inner_->SetString(key, value);
  }
  bool SetInt(const std::string& key, int32_t value) override {
    Commit();
    return !failWrites && inner_->SetInt(key, value);
  }
  bool SetFloat(const std::string& key, float value) override {
    Commit();
    return !failWrites && inner_->SetFloat(key, value);
  }
  std::string GetString(const std::string& key, const std::string& def) const override {
    return inner_->GetString(key, def);
  }
  int32_t GetInt(const std::string& key, int32_t def) const override { return inner_->GetInt(key, def); }
  float GetFloat(const std::string& key, float def) const override { return inner_->GetFloat(key, def); }
  bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
  bool DeleteKey(const std::string& key) override {
    Commit();
    return inner_->DeleteKey(key);
  }
  std::vector<std::string> Keys() const override { return inner_->Keys(); }
  bool Batch(const std::function<bool(engine::PreferenceStore&)>& fn) override {
    ++batches;
    Commit();
    ++depth_;
    const bool ok = inner_->Batch([&](engine::PreferenceStore&) { return fn(*this); });
    --depth_;
    return ok;
  }
  std::string ValueText(const std::string& key) const override { return inner_->ValueText(key); }

  bool failWrites = false;
  int failAfterWrites = -1;  // >= 0: that many more writes succeed, then every write fails
  int writes = 0;
  int batches = 0;
  int commits = 0;  // transactions: each batch, and each write or delete outside one
  struct Write {
    std::string key;
    bool inBatch;
  };
  std::vector<Write> stringWrites;  // in order

 private:
  void Commit() {
    if (depth_ == 0) ++commits;
  }
  std::unique_ptr<engine::PreferenceStore> inner_;
  int depth_ = 0;
};

}  // namespace pdtest
