#include "data/DataConfig/ItemChecks.h"

#include <map>
#include <string>
#include <utility>

namespace Framework::DataConfig {
namespace {

// The ids the item manager can pay.
bool Payable(int id) { return id == 1001 || id == 1002 || id == 1003 || id == 1005 || id == 1007 || id == 1008; }

std::string Id(int id) { return std::to_string(id); }

}  // namespace

void CheckItemRules(const ConfigTables& t, const TableIndexes& ids, std::vector<ConfigProblem>& out) {
  auto add = [&](const char* table, std::string row, const char* field, std::string message) {
    out.push_back({table, std::move(row), field, std::move(message)});
  };
  const RowIndex<CsvItem>& items = ids.items;

  // A multi-level quote sums every level in the price item of its first level, so a chain
  // (a slot's enhance or refine steps) is priced in one item, and that item must be payable.
  std::map<std::pair<int, bool>, int> chainPrice;
  for (const CsvEquipUp& r : t.equipupList) {
    if (r.lv <= 0) continue;
    const std::string id = Id(r.equipupId);
    if (items.count(r.itemId) && !Payable(r.itemId))
      add("equipupList", id, "itemId", "price item " + Id(r.itemId) + " is no currency the step can be paid in");
    const auto key = std::make_pair(r.itemType, r.equipupId > 19999);
    auto [it, first] = chainPrice.emplace(key, r.itemId);
    if (!first && it->second != r.itemId)
      add("equipupList", id, "itemId",
          "priced in " + Id(r.itemId) + " while the slot's other steps cost " + Id(it->second) + "; quotes sum one item");
  }

  for (const CsvTiaoXi& r : t.tiaoxiList) {
    const std::string id = Id(r.neigongupId);
    auto it = items.find(r.itemId);
    if (it != items.end() && (it->second->privateData.empty() || it->second->privateData[0] <= 0))
      add("tiaoxiList", id, "itemId", "feeding item " + Id(r.itemId) + " gives no experience (privateData[0])");
    if (it != items.end() && !Payable(r.itemId))
      add("tiaoxiList", id, "itemId", "feeding item " + Id(r.itemId) + " cannot be paid from the bag");
    if (r.adExp < 0) add("tiaoxiList", id, "adExp", "must not be negative");
  }

  // Worn items are single entries: equipment that stacked would merge two items into one.
  for (const CsvItem& r : t.itemList)
    if (r.itemType >= 10 && r.itemType <= 15 && r.maxItemNum > 0)
      add("itemList", Id(r.itemId), "maxItemNum", "equipment must not stack (0 or below)");
}

}  // namespace Framework::DataConfig
