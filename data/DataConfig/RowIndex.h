#pragma once
// Indexes of configuration rows by a whole-number key: the first row of each key in document
// order (a later duplicate is the checker's to report).
#include <unordered_map>
#include <vector>

#include "data/DataConfig/ConfigTables.h"

namespace Framework::DataConfig {

template <class Row>
using RowIndex = std::unordered_map<int, const Row*>;

// The rows must stay where they are while the index is used.
template <class Row>
RowIndex<Row> IndexById(const std::vector<Row>& rows, int Row::*key) {
  RowIndex<Row> index;
  index.reserve(rows.size());
  for (const Row& r : rows) index.emplace(r.*key, &r);
  return index;
}

template <class Row>
const Row* Lookup(const RowIndex<Row>& index, int id) {
  const auto it = index.find(id);
  return it == index.end() ? nullptr : it->second;
}

// The id indexes of one document's tables, built once for everything that looks rows up by id
// (the configuration's lookups, the checker's rules). They point into the tables, which must stay
// where they are while the indexes are used.
struct TableIndexes {
  TableIndexes() = default;
  explicit TableIndexes(const ConfigTables& t)
      : wizards(IndexById(t.wizardList, &CsvWizard::wizardId)),
        towers(IndexById(t.towerList, &CsvTower::towerId)),
        items(IndexById(t.itemList, &CsvItem::itemId)),
        quests(IndexById(t.questList, &CsvQuest::questId)),
        skills(IndexById(t.skillList, &CsvSkill::skillId)),
        equipups(IndexById(t.equipupList, &CsvEquipUp::equipupId)),
        buffs(IndexById(t.buffList, &CsvBuff::buffId)),
        tiaoxi(IndexById(t.tiaoxiList, &CsvTiaoXi::neigongupId)),
        drops(IndexById(t.dropList, &CsvDrop::dropId)) {}

  RowIndex<CsvWizard> wizards;
  RowIndex<CsvTower> towers;
  RowIndex<CsvItem> items;
  RowIndex<CsvQuest> quests;
  RowIndex<CsvSkill> skills;
  RowIndex<CsvEquipUp> equipups;
  RowIndex<CsvBuff> buffs;
  RowIndex<CsvTiaoXi> tiaoxi;
  RowIndex<CsvDrop> drops;
};

}  // namespace Framework::DataConfig
