#pragma once
// The shipped configuration with the rows that entities copy whole when they start afresh cut to
// a few of each kind, for the fuzz targets that start players. A new player's entities are built
// from the tables: the dungeon lines from every dungeon floor and the quests from every quest
// row, each copied, saved and read back, which under the sanitizers took up to a tenth of a
// second an input. A few rows of each kind give the entities the same shape (every dungeon line
// with its first and next floor, every quest kind). The main line, which other entities look
// their towers up in, stays whole, and so does every table that is only looked up in.
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace fuzzkit {

// Keeps the first `keep` rows of each kind (`field`) of a table; kinds below `cutFrom` stay whole.
inline void CutTable(nlohmann::json& doc, const char* table, const char* field, int keep, int cutFrom) {
  if (!doc.contains(table) || !doc[table].is_array()) __builtin_trap();
  nlohmann::json rows = nlohmann::json::array();
  std::map<int, int> perKind;
  for (const nlohmann::json& row : doc[table]) {
    const int kind = row.value(field, 0);
    if (kind < cutFrom || ++perKind[kind] <= keep) rows.push_back(row);
  }
  if (perKind.size() < 2) __builtin_trap();  // the shipped table lost the kinds the cut relies on
  doc[table] = std::move(rows);
}

inline std::string SmallConfig() {
  std::ifstream in(std::string(GAME_ASSET_DIR) + "/Csv/csv.json", std::ios::binary);
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) __builtin_trap();
  CutTable(doc, "towerList", "towerType", 2, 2);
  CutTable(doc, "questList", "Type", 2, 0);
  return doc.dump();
}

}  // namespace fuzzkit
