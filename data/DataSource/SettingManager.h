#pragma once
// The one access path to the preference store. A plain singleton of the run: a new engine gets
// a new manager, which talks to that engine's store.
//
// While a player action is open in the ledger (Ledger.h), writes are staged there and land with
// the action's commit; reads see the staged values (and values a failed commit left to be saved
// again) before the store's.
#include <functional>
#include <memory>
#include <variant>

#include "data/DataSource/ISetting.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/Setting.h"
#include "framework/Common/SingletonManager.h"

namespace Framework::DataSource {

class SettingManager : public Common::SingletonManager<SettingManager>, public ISetting {
 public:
  SettingManager() : _setting(std::make_unique<Setting>()) {}

  bool SetString(const std::string& key, const std::string& value) override {
    if (Ledger* ledger = OpenLedger()) return ledger->Set(key, value);
    return Written(key, _setting->SetString(key, value));
  }
  std::string GetString(const std::string& key, const std::string& def = "") const override {
    if (const Ledger::Value* v = Pending(key)) return Typed<std::string>(*v, def);
    return _setting->GetString(key, def);
  }
  bool SetInt(const std::string& key, int32_t value) override {
    if (Ledger* ledger = OpenLedger()) return ledger->Set(key, value);
    return Written(key, _setting->SetInt(key, value));
  }
  int32_t GetInt(const std::string& key, int32_t def = 0) const override {
    if (const Ledger::Value* v = Pending(key)) return Typed<int32_t>(*v, def);
    return _setting->GetInt(key, def);
  }
  bool SetFloat(const std::string& key, float value) override {
    if (Ledger* ledger = OpenLedger()) return ledger->Set(key, value);
    return Written(key, _setting->SetFloat(key, value));
  }
  float GetFloat(const std::string& key, float def = 0) const override {
    if (const Ledger::Value* v = Pending(key)) return Typed<float>(*v, def);
    return _setting->GetFloat(key, def);
  }
  bool HasKey(const std::string& key) const override {
    if (const Ledger::Value* v = Pending(key)) return !std::holds_alternative<std::monostate>(*v);
    return _setting->HasKey(key);
  }

  bool DeleteKey(const std::string& key) {
    if (Ledger* ledger = OpenLedger()) return ledger->Set(key, std::monostate{});
    return Written(key, _setting->DeleteKey(key));
  }
  // The key's value in text form whatever its type ("" when absent or an empty text).
  std::string ValueText(const std::string& key) const {
    if (const Ledger::Value* v = Pending(key)) return Ledger::Text(*v);
    return _setting->Store().ValueText(key);
  }
  // Writes straight to the store, in one transaction, past any open action: for savers that
  // build the action's own transaction.
  bool Batch(const std::function<bool(engine::PreferenceStore&)>& writes) { return _setting->Batch(writes); }
  // The same transaction, committed behind the caller by the store's writer, in order.
  bool HandOver(const std::function<bool(engine::PreferenceStore&)>& writes) { return _setting->HandOver(writes); }
  // The store itself, past any open action.
  engine::PreferenceStore& Store() const { return _setting->Store(); }

 private:
  static Ledger* OpenLedger() {
    Ledger* ledger = Ledger::Existing();
    return ledger && ledger->IsOpen() ? ledger : nullptr;
  }
  static const Ledger::Value* Pending(const std::string& key) {
    const Ledger* ledger = Ledger::Existing();
    return ledger && ledger->HasPending() ? ledger->Pending(key) : nullptr;
  }
  // A write outside an action replaces what a failed commit left to be saved under the key.
  static bool Written(const std::string& key, bool ok) {
    if (Ledger* ledger = Ledger::Existing(); ok && ledger && ledger->HasPending()) ledger->Forget(key);
    return ok;
  }
  template <class T>
  static T Typed(const Ledger::Value& v, const T& def) {
    const T* value = std::get_if<T>(&v);
    return value ? *value : def;
  }

  std::unique_ptr<Setting> _setting;
};

}  // namespace Framework::DataSource
