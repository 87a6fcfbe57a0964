/*
 * Passes each preference call on to the store that Store() picks at that moment and hands the
 * store's result back unchanged. The choice is made anew on every call, so an engine store that
 * appears later takes over from the fallback at the next call.
 */
#include "data/DataSource/Setting.h"

#include "engine/core/Engine.h"
#include "framework/Utilities/Logger.h"

namespace Framework::DataSource {

engine::PreferenceStore& Setting::Store() const {
  if (engine::Engine* eng = engine::Engine::Current()) {
    if (auto* store = eng->Get<engine::PreferenceStore>()) return *store;
  }
  // Created by the first call that finds no engine store, which also keeps the error to one per
  // object. A const read such as GetInt can be that call, hence the mutable member.
  if (!fallback_) {
    Utilities::Logger::Error("No preference store is set up; player data of this run will not be kept");
    fallback_ = engine::OpenMemoryPreferences();
  }
  return *fallback_;
}

bool Setting::SetString(const std::string& key, const std::string& value) { return Store().SetString(key, value); }
std::string Setting::GetString(const std::string& key, const std::string& def) const {
  return Store().GetString(key, def);
}
bool Setting::SetInt(const std::string& key, int32_t value) { return Store().SetInt(key, value); }
int32_t Setting::GetInt(const std::string& key, int32_t def) const { return Store().GetInt(key, def); }
bool Setting::SetFloat(const std::string& key, float value) { return Store().SetFloat(key, value); }
float Setting::GetFloat(const std::string& key, float def) const { return Store().GetFloat(key, def); }
bool Setting::HasKey(const std::string& key) const { return Store().HasKey(key); }
bool Setting::DeleteKey(const std::string& key) { return Store().DeleteKey(key); }
bool Setting::Batch(const std::function<bool(engine::PreferenceStore&)>& writes) { return Store().Batch(writes); }
bool Setting::HandOver(const std::function<bool(engine::PreferenceStore&)>& writes) {
  return Store().HandOver(writes);
}

}  // namespace Framework::DataSource
