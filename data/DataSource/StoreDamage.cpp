/*
 * Gathers damage findings on a record held by the engine. The static Report and NotNegative reach
 * it through Current and end in Found. StoreSetAside and Found share copyTried_, so a record
 * attempts at most one copy.
 */
#include "data/DataSource/StoreDamage.h"

#include <utility>

#include "data/DataSource/SettingManager.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/Logger.h"

namespace Framework::DataSource {

using Utilities::Logger;

StoreDamage& StoreDamage::Of(engine::Engine& engine) {
  StoreDamage& damage = engine.GetOrAdd<StoreDamage>();
  // Set on each access because GetOrAdd is not given the engine; Found needs it for the suffix.
  damage.engine_ = &engine;
  return damage;
}

StoreDamage* StoreDamage::Current() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? &Of(*eng) : nullptr;
}

std::string StoreDamage::AsideSuffix(engine::Engine& engine) {
  // "yyyy-MM-dd HH:mm:ss" -> "yyyyMMdd-HHmmss"
  const std::string text = engine.clock().NowText();
  std::string moment;
  // The text's own dashes and colons match neither test and drop out.
  for (char c : text) {
    if (c >= '0' && c <= '9') moment += c;
    if (c == ' ') moment += '-';
  }
  return ".damaged-" + moment;
}

void StoreDamage::Report(const std::string& what) {
  if (StoreDamage* damage = Current())
    damage->Found(what);
  else
    Logger::Error(what);
}

bool StoreDamage::NotNegative(int32_t& value, const std::string& key, const std::string& field) {
  // Zero passes; -5 is reported and becomes 0 in the caller's variable only.
  if (value >= 0) return true;
  Report("Saved data \"" + key + "\": " + field + " is " + std::to_string(value) + ", below 0; it is read as 0");
  value = 0;
  return false;
}

void StoreDamage::StoreSetAside(std::string keptAs) {
  keptAs_ = std::move(keptAs);
  copyTried_ = true;  // the whole file is kept already
}

void StoreDamage::Found(const std::string& what) {
  Logger::Error(what);
  findings_.push_back(what);
  if (copyTried_) return;
  // Set before the attempt, so a failed copy is not retried later, when repaired values may
  // already be stored.
  copyTried_ = true;
  // Before the finding is repaired and saved: the copy holds the data exactly as it was found.
  std::string where;
  if (SettingManager::Instance()->Store().KeepCopy(engine_ ? AsideSuffix(*engine_) : ".damaged", where)) {
    keptAs_ = where;
    Logger::Error("The saved data as it was found is kept as " + where);
  } else {
    Logger::Error("The saved data could not be copied aside; the damaged values are kept beside their keys where they can be");
  }
}

void StoreDamage::TellPlayer() {
  // With nothing found told_ stays false, so a later call can still show the tip.
  if (told_ || !Any()) return;
  told_ = true;
  Manager::TipsManager::ShowSystemTips(kPlayerText);
}

}  // namespace Framework::DataSource
