#pragma once
// The one access path to the preference store. A plain singleton of the run: a new engine gets
// a new manager, which talks to that engine's store.
#include <functional>
#include <memory>

#include "data/DataSource/ISetting.h"
#include "data/DataSource/Setting.h"
#include "framework/Common/SingletonManager.h"

namespace Framework::DataSource {

class SettingManager : public Common::SingletonManager<SettingManager>, public ISetting {
 public:
  SettingManager() : _setting(std::make_unique<Setting>()) {}

  bool SetString(const std::string& key, const std::string& value) override { return _setting->SetString(key, value); }
  std::string GetString(const std::string& key, const std::string& def = "") const override {
    return _setting->GetString(key, def);
  }
  bool SetInt(const std::string& key, int32_t value) override { return _setting->SetInt(key, value); }
  int32_t GetInt(const std::string& key, int32_t def = 0) const override { return _setting->GetInt(key, def); }
  bool SetFloat(const std::string& key, float value) override { return _setting->SetFloat(key, value); }
  float GetFloat(const std::string& key, float def = 0) const override { return _setting->GetFloat(key, def); }
  bool HasKey(const std::string& key) const override { return _setting->HasKey(key); }

  bool DeleteKey(const std::string& key) { return _setting->DeleteKey(key); }
  // The key's value in text form whatever its type ("" when absent or an empty text).
  std::string ValueText(const std::string& key) const { return _setting->Store().ValueText(key); }
  bool Batch(const std::function<bool(engine::PreferenceStore&)>& writes) { return _setting->Batch(writes); }

 private:
  std::unique_ptr<Setting> _setting;
};

}  // namespace Framework::DataSource
