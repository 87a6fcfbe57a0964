#pragma once
// The engine's preference store behind ISetting. Every setter is committed before it returns, so
// Save has nothing left to do. Without an engine store (a tool or test that set none up) the
// values live in a private memory store for the run, and that is logged once.
#include <functional>
#include <memory>

#include "data/DataSource/ISetting.h"
#include "engine/prefs/PreferenceStore.h"

namespace Framework::DataSource {

class Setting : public ISetting {
 public:
  bool SetString(const std::string& key, const std::string& value) override;
  std::string GetString(const std::string& key, const std::string& def) const override;
  bool SetInt(const std::string& key, int32_t value) override;
  int32_t GetInt(const std::string& key, int32_t def) const override;
  bool SetFloat(const std::string& key, float value) override;
  float GetFloat(const std::string& key, float def) const override;
  bool HasKey(const std::string& key) const override;
  virtual void Save() {}

  bool DeleteKey(const std::string& key);
  // All writes of `writes` in one transaction (see engine::PreferenceStore::Batch).
  bool Batch(const std::function<bool(engine::PreferenceStore&)>& writes);
  // The same, handed to the store's writer (see engine::PreferenceStore::HandOver).
  bool HandOver(const std::function<bool(engine::PreferenceStore&)>& writes);

  // The store in use: the engine's service, or the fallback.
  engine::PreferenceStore& Store() const;

 private:
  mutable std::unique_ptr<engine::PreferenceStore> fallback_;
};

}  // namespace Framework::DataSource
