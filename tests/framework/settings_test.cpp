// Application settings: built-in values, the settings asset, and the statistics key rule.
#include <gtest/gtest.h>

#include "tests/kit/AssetWorld.h"
#include "framework/Manager/AppSettings.h"

using Framework::Manager::AppSettings;

namespace {

// Checks how settings are layered: an AppSettings object starts with built-in values, and Load or
// Apply replaces those for which the JSON has a usable entry. Bad or missing input is rejected
// without disturbing the rest, so the object can be used whether or not loading worked.
class SettingsTest : public fwtest::AssetWorldTest {};

TEST_F(SettingsTest, TheShippedSettingsMatchTheBuiltInValues) {
  CopyShipped("config/settings.json");
  // A separate object, untouched by Load, supplies the built-in values to compare with.
  AppSettings defaults;
  auto* s = AppSettings::Instance();
  s->Load();
  EXPECT_EQ(s->advertisementAppId, defaults.advertisementAppId);
  EXPECT_EQ(s->advertisementAppKey, "7c2fa949f1539d83fd8e0d8d2a3061de");
  EXPECT_EQ(s->eventAnalyticsAppId, "kqw8rt2ze6hpy4cn");
  EXPECT_EQ(s->statisticsVendorAppKey, defaults.statisticsVendorAppKey);
  EXPECT_EQ(s->statisticsAppKey, defaults.statisticsAppKey);
}

TEST_F(SettingsTest, TheAssetOverridesKeysItHasAndBadInputKeepsTheBuiltInValues) {
  // One good key and one of the wrong type: the string is applied, while the number 5 is logged
  // and the built-in key stays.
  Write("assets/config/settings.json", R"({"statisticsChannel": "store", "statisticsAppKey": 5})");
  engine::LogCapture capture;
  auto* s = AppSettings::Instance();
  s->Load();
  EXPECT_EQ(s->statisticsChannel, "store");
  EXPECT_EQ(s->statisticsAppKey, "5e174adb58792078a9cec617");
  EXPECT_TRUE(capture.ContainsError("statisticsAppKey"));
  // The array is valid JSON but not an object, and the lone brace does not parse. Both return
  // false.
  EXPECT_FALSE(s->Apply("[1, 2]"));
  EXPECT_FALSE(s->Apply("{"));
  EXPECT_EQ(s->advertisementAppId, "a3c8e0f7b14e92");
}

TEST_F(SettingsTest, AMissingAssetIsLoggedAndTheBuiltInValuesServe) {
  engine::LogCapture capture;
  AppSettings::Instance()->Load();
  EXPECT_TRUE(capture.ContainsError("assets/config/settings"));
  EXPECT_EQ(AppSettings::Instance()->advertisementAppKey, "7c2fa949f1539d83fd8e0d8d2a3061de");
}

TEST_F(SettingsTest, TheVendorKeyNeedsAModelLongerThanThePrefix) {
  auto* s = AppSettings::Instance();
  // The prefix alone selects the ordinary key, one more character of any kind selects the vendor
  // key, and the match is case-sensitive.
  struct Case {
    const char* model;
    const std::string& key;
  } cases[] = {{"Xiaomi", s->statisticsAppKey},      {"Xiaomi 10", s->statisticsVendorAppKey},
               {"XiaomiX", s->statisticsVendorAppKey}, {"Huawei P30", s->statisticsAppKey},
               {"", s->statisticsAppKey},              {"xiaomi 10", s->statisticsAppKey}};
  for (const auto& c : cases) EXPECT_EQ(s->StatisticsAppKeyFor(c.model), c.key) << c.model;
}

}  // namespace
