#pragma once
// What the item manager hands to the equipment screens: attribute display rows and upgrade quotes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/DataConfig/CsvRows.h"

namespace Game::Scripts::Items {

// One displayed attribute row. Its colours and percentage form follow from the name and are
// the screen's to choose.
struct PropertyItemInfo {
  std::string Name;
  int32_t Value = 0;
  int32_t NextValue = 0;
  bool isShowUp = false;  // the row compares with another item
};

// How an attribute row looks, by the attribute's display name: its colour as a rich-text code
// and as bytes, and whether its value is a percentage (stored times 100). One table for every
// screen that shows the rows (the attribute list, the item tips, the equipment screens).
struct PropertyLook {
  std::string nameColor;
  uint8_t r = 28, g = 63, b = 116;
  bool isPercent = false;
};
// The colour the item tips give their base-attribute rows.
inline constexpr const char* kTipsDefaultColor = "#7DB9E7FF";
// Names are compared exactly; any other name (the base attack and resistance names among them)
// is dark blue and not a percentage.
PropertyLook LookOfProperty(std::string_view name);
// A value as the rows show it: a percentage with two decimals and "%", any other value through
// Utilities::FormatMoneyCount.
std::string PropertyValueText(int32_t value, bool isPercent);

// A multi-level upgrade quote.
struct EquiptUpgradeInfo {
  void AddEquiptLvel(int32_t level, int32_t magic) {
    needMagic += magic;
    maxLevel += level;
  }
  void AddEquiptLvel(int32_t level, const Framework::DataConfig::CsvEquipUp& csvEquipt) {
    needMagic += csvEquipt.needNum;
    maxLevel += level;
    mCsvEquipt = csvEquipt;
  }

  int32_t needMagic = 0;     // the summed price
  int32_t maxLevel = 0;      // the number of levels quoted
  int32_t defaultMagic = 0;  // the price of one level when none is affordable
  int32_t priceItemId = 0;   // the item every quoted level is paid in
  std::optional<Framework::DataConfig::CsvEquipUp> mCsvEquipt;  // the last row added
};

}  // namespace Game::Scripts::Items
