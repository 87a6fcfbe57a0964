#pragma once
// What the item manager hands to the equipment screens: attribute display rows and upgrade quotes.
#include <cstdint>
#include <optional>
#include <string>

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
  std::optional<Framework::DataConfig::CsvEquipUp> mCsvEquipt;  // the last row added (refine quotes)
};

}  // namespace Game::Scripts::Items
