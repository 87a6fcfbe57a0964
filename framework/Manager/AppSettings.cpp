/*
 * Overlays the settings asset on the built-in values that the members start with, then answers
 * lookups from the result. Load fetches the text once and hands it to Apply, which overwrites
 * members in place, so a key that is absent or of the wrong type leaves its earlier value
 * standing. Lookups made before Load see the built-in values.
 */
#include "framework/Manager/AppSettings.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Manager {

using Utilities::Logger;

bool AppSettings::Apply(std::string_view jsonText) {
  // With exceptions turned off, malformed text yields a discarded value, which is not an object
  // either, so the one check below covers both cases.
  nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
  if (!doc.is_object()) {
    Logger::Error(std::string("settings ") + kPath + ": not a JSON object; built-in values used");
    return false;
  }
  std::pair<const char*, std::string*> keys[] = {
      {"advertisementAppId", &advertisementAppId},       {"advertisementAppKey", &advertisementAppKey},
      {"eventAnalyticsAppId", &eventAnalyticsAppId},     {"statisticsChannel", &statisticsChannel},
      {"eventAnalyticsVersion", &eventAnalyticsVersion}, {"statisticsVendorPrefix", &statisticsVendorPrefix},
      {"statisticsVendorAppKey", &statisticsVendorAppKey}, {"statisticsAppKey", &statisticsAppKey},
  };
  // One bad entry makes the result false but does not stop the rest: with one number and seven
  // texts, the seven are still applied.
  bool ok = true;
  for (auto& [key, field] : keys) {
    auto it = doc.find(key);
    if (it == doc.end()) continue;
    if (!it->is_string()) {
      Logger::Error(std::string("settings ") + kPath + ": \"" + key + "\" is not a text; built-in value kept");
      ok = false;
      continue;
    }
    *field = it->get<std::string>();
  }
  if (auto it = doc.find("advertisementPurposeTags"); it != doc.end()) {
    if (!it->is_object()) {
      Logger::Error(std::string("settings ") + kPath + ": \"advertisementPurposeTags\" is not an object; built-in tags used");
      ok = false;
    } else {
      for (const auto& [label, tag] : it->items()) {
        // An empty tag is refused like a non-text one, so PurposeTag never returns an empty text
        // that came from here.
        if (tag.is_string() && !tag.get<std::string>().empty()) {
          purposeTags[label] = tag.get<std::string>();
          continue;
        }
        Logger::Error(std::string("settings ") + kPath + ": the purpose tag of \"" + label +
                      "\" is not a text; its built-in tag is used");
        ok = false;
      }
    }
  }
  return ok;
}

// The pointer leads into the map, so a later Apply that gives the same label changes the text
// behind it.
const std::string* AppSettings::PurposeTag(std::string_view label) const {
  auto it = purposeTags.find(label);
  return it == purposeTags.end() ? nullptr : &it->second;
}

const std::string& AppSettings::StatisticsAppKeyFor(std::string_view deviceModel) const {
  const std::string& prefix = statisticsVendorPrefix;
  // The comparison is strict: with a six-character prefix, a model of exactly those six characters
  // gets the general key, and a seventh character is needed for the vendor key.
  bool vendor = deviceModel.size() > prefix.size() && deviceModel.substr(0, prefix.size()) == prefix;
  return vendor ? statisticsVendorAppKey : statisticsAppKey;
}

void AppSettings::Load() {
  if (loaded_) return;
  // Set before the read, so a missing store or asset is logged once and not tried again.
  loaded_ = true;
  auto* store = engine::AssetStore::Current();
  auto text = store ? store->Load<engine::TextAsset>(kPath) : nullptr;
  if (!text) {
    Utilities::Logger::Error(std::string("settings ") + kPath + " not found; built-in values used");
    return;
  }
  Apply(text->text);
}

}  // namespace Framework::Manager
