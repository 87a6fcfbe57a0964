#pragma once
// Application ids and keys of the advertising and usage-statistics services, read from the
// settings asset "assets/config/settings" (a JSON object). Every value has a built-in default,
// so a missing or broken asset still leaves the services usable; the fault is logged.
#include <map>
#include <string>
#include <string_view>

#include "framework/Common/SingletonManager.h"

namespace Framework::Manager {

class AppSettings final : public Common::SingletonManager<AppSettings> {
 public:
  static constexpr const char* kPath = "assets/config/settings";

  std::string advertisementAppId = "a3c8e0f7b14e92";
  std::string advertisementAppKey = "7c1e9a3f06b8d24e5a9c3f1b7e0d6a82";
  std::string eventAnalyticsAppId = "kqw8rt2ze6hpy4cn";
  std::string statisticsChannel = "test";
  std::string eventAnalyticsVersion = "v1.0";
  // The statistics key for devices whose model text begins with the vendor prefix, and the other.
  std::string statisticsVendorPrefix = "Xiaomi";
  std::string statisticsVendorAppKey = "4d0a7e3b9c5f12a86e0b4c73";
  std::string statisticsAppKey = "5e9b2d7c0a4f81e63b5c9d07";
  // The rewarded videos' purpose tags set apart from the built-in ones, by purpose label
  // ("签到双倍" ...): the settings' "advertisementPurposeTags" object.
  std::map<std::string, std::string, std::less<>> purposeTags;

  // Reads the settings asset through the asset store (once; later calls keep what was read).
  void Load();
  // Applies a settings document; keys it lacks keep their values. False (and logged) when the
  // text is not a JSON object or a known key is not a text.
  bool Apply(std::string_view jsonText);
  // The vendor key when the model text is longer than the prefix and starts with it, else the other.
  const std::string& StatisticsAppKeyFor(std::string_view deviceModel) const;
  // The purpose tag the settings give a label; null when they give none.
  const std::string* PurposeTag(std::string_view label) const;

 private:
  bool loaded_ = false;
};

}  // namespace Framework::Manager
