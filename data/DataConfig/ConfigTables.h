#pragma once
// The twelve tables of one configuration document and the reader that fills them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataConfig/ConfigProblem.h"
#include "data/DataConfig/CsvRows.h"
#include "engine/assets/Asset.h"

namespace Framework::DataConfig {

struct ConfigTables {
  std::vector<CsvStory> storyList;
  std::vector<CsvDrop> dropList;
  std::vector<CsvLevel> levelList;
  std::vector<CsvCoef> coefList;
  std::vector<CsvItem> itemList;
  std::vector<CsvQuest> questList;
  std::vector<CsvWizard> wizardList;
  std::vector<CsvTower> towerList;
  std::vector<CsvSkill> skillList;
  std::vector<CsvEquipUp> equipupList;
  std::vector<CsvTiaoXi> tiaoxiList;
  std::vector<CsvBuff> buffList;
};

// Calls fn with the same table of each of `tables` (ConfigTables, const or not), table by table
// in the order they are read and their problems reported.
template <class Fn, class... Tables>
void ForEachTable(Fn&& fn, Tables&... tables) {
  fn(tables.storyList...);
  fn(tables.dropList...);
  fn(tables.levelList...);
  fn(tables.coefList...);
  fn(tables.itemList...);
  fn(tables.questList...);
  fn(tables.wizardList...);
  fn(tables.towerList...);
  fn(tables.skillList...);
  fn(tables.equipupList...);
  fn(tables.tiaoxiList...);
  fn(tables.buffList...);
}

class ConfigReader {
 public:
  // Fills `tables` from the document text. A missing table stays empty and a missing field
  // keeps its default; unknown fields are ignored. Text that is not JSON, a document that is
  // not an object, a table that is not an array of objects and a field of the wrong JSON type
  // are problems; the result is true only when there are none (`tables` is then complete).
  static bool Read(std::string_view text, ConfigTables& tables, std::vector<ConfigProblem>& problems);
  // The same. When the string's capacity leaves kSpareBytes after the text (the asset store's
  // texts do), the parser reads it where it lies; otherwise it works on a copy.
  static bool Read(const std::string& text, ConfigTables& tables, std::vector<ConfigProblem>& problems);
  static constexpr std::size_t kSpareBytes = engine::TextAsset::kSpareBytes;
};

}  // namespace Framework::DataConfig
