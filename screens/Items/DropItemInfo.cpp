/*
 * Turns reward pairs and battle drops into cells, two running currency sums and a list of rows
 * owed to the bag. The Add and Show methods share one pattern: currencies go through AddToSum,
 * which keeps one cell per currency, and other rewards get cells through ItemCell. Results build
 * up over calls until ClearInfo, so one tally can take a reward list and then the drops.
 * AddAwardItem or AddDoubleDropItem pays out at the end, and neither empties the tally.
 */
#include "screens/Items/DropItemInfo.h"

#include <algorithm>
#include <limits>
#include <string>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Utilities/Logger.h"
#include "screens/Items/DropItem.h"

namespace Game::Scripts::Game::UIViews {

namespace {
constexpr int kTypeXiuWei = 2;
constexpr int kTypeLingYu = 3;
constexpr int kTypeJingYan = 7;
constexpr int kTypeDropItem = 8;

// Adds in 64 bits and then clamps, so a sum stops at the limit instead of wrapping: 2147483600
// plus 100 gives 2147483647.
int32_t SaturatingAdd(int32_t sum, int64_t amount) {
  const int64_t total = static_cast<int64_t>(sum) + amount;
  return static_cast<int32_t>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

const Framework::DataConfig::CsvItem* Row(int id) {
  auto* data = Framework::DataConfig::DataManager::Instance();
  return data ? data->GetItemById(id) : nullptr;
}

bool IsCurrency(int itemType) { return itemType == kTypeXiuWei || itemType == kTypeLingYu; }
}  // namespace

// The cells themselves are not returned to the pool here. Once the pointers are null, the next
// currency added asks the pool for a new cell.
void DropItemInfo::ClearInfo() {
  m_csvItemList.clear();
  allMagicValue = allJadeValue = allJuQiValue = 0;
  jadeView = magicView = nullptr;
}

const DropItemInfo::CsvItem* DropItemInfo::RewardRow(int itemId) {
  const CsvItem* row = Row(itemId);
  if (!row) Framework::Utilities::Logger::Error("无效的物品数据id=" + std::to_string(itemId));
  return row;
}

// privateData holds the target's item id first and the amount second, so {1003, 50} stands for 50
// of item 1003.
std::pair<int, int> DropItemInfo::JackValue(const CsvItem& row) {
  if (row.itemType != kTypeJingYan && row.itemType != kTypeDropItem) return {0, 0};
  if (row.privateData.size() < 2) return {0, 0};  // a jack row without its amount is worthless
  return {row.privateData[0], row.privateData[1]};
}

bool DropItemInfo::IsJack(const CsvItem& row) { return row.itemType == kTypeJingYan || row.itemType == kTypeDropItem; }

// The target is judged by its row's item type, not its id, and the answer is mapped to one of the
// two currency ids. Callers can therefore test for currency 0 to skip a worthless pack.
std::pair<int, int> DropItemInfo::JackCurrency(const CsvItem& row) {
  const auto [target, amount] = JackValue(row);
  const CsvItem* targetRow = target > 0 ? Row(target) : nullptr;
  if (!targetRow || !IsCurrency(targetRow->itemType)) return {0, 0};
  return {targetRow->itemType == kTypeXiuWei ? kMagicId : kJadeId, amount};
}

DropItem* DropItemInfo::ItemCell(const CsvItem* row, ObjectPool* pool, engine::GameObject* parent) {
  if (!pool || !parent) return nullptr;
  engine::GameObject* go = pool->GetObject(parent);
  auto* cell = go ? go->GetComponent<DropItem>() : nullptr;
  if (!cell) {
    Framework::Utilities::Logger::Error("奖励格子缺少DropItem组件");
    return nullptr;
  }
  // This blanks the amount, so callers set a count only after the cell is returned.
  cell->UpdateItem(row);
  return cell;
}

void DropItemInfo::AddToSum(bool magic, int64_t amount, const CsvItem* row, ObjectPool* pool,
                            engine::GameObject* parent, bool makeCell, int& made) {
  // A reference to the member, so that a cell made below is remembered. Adding 100 and then 50
  // makes one cell, which ends up showing 150, and raises the made count once. The sum grows even
  // if no cell could be made.
  DropItem*& view = magic ? magicView : jadeView;
  if (!view && makeCell) {
    view = ItemCell(row, pool, parent);
    if (view) ++made;
  }
  int32_t& sum = magic ? allMagicValue : allJadeValue;
  sum = SaturatingAdd(sum, amount);
  if (view) view->SetItemValue(sum);
}

int DropItemInfo::AddRewardItem(const std::vector<int>& rewardItems, ObjectPool* pool, engine::GameObject* parent) {
  return AddRewardPairs(rewardItems, pool, parent, false);
}

int DropItemInfo::AddRewardPairs(const std::vector<int>& rewardItems, ObjectPool* pool, engine::GameObject* parent,
                                 bool halfCurrency) {
  const bool makeCells = pool && parent;
  int made = 0;
  // Testing i + 1 skips a trailing id without a count and copes with an empty list, where size() -
  // 1 would wrap.
  for (size_t i = 0; i + 1 < rewardItems.size(); i += 2) {
    const int id = rewardItems[i];
    const int count = rewardItems[i + 1];
    const CsvItem* row = RewardRow(id);
    if (!row) continue;
    if (IsCurrency(row->itemType)) {
      // Half in single precision, truncated toward zero: 25 gives 12, 1 gives 0.
      const int64_t amount = halfCurrency ? static_cast<int64_t>(static_cast<float>(count) * 0.5f) : count;
      AddToSum(row->itemType == kTypeXiuWei, amount, row, pool, parent, makeCells, made);
      continue;
    }
    // One entry per copy: a pair of three sweep tickets pays three.
    for (int k = 0; k < count; ++k) m_csvItemList.push_back(row);
    // A single item keeps the blank label; only counts from 2 up are written.
    if (auto* cell = makeCells ? ItemCell(row, pool, parent) : nullptr) {
      if (count > 1) cell->SetItemValue(count);
    }
    ++made;
  }
  return made;
}

int DropItemInfo::AddDropItem(const std::vector<const CsvItem*>& itemList, ObjectPool* pool, engine::GameObject* parent) {
  return AddDrops(itemList, pool, parent, false);
}

int DropItemInfo::AddDrops(const std::vector<const CsvItem*>& itemList, ObjectPool* pool, engine::GameObject* parent,
                           bool listItems) {
  const bool makeCells = pool && parent;
  int made = 0;
  for (auto it = itemList.rbegin(); it != itemList.rend(); ++it) {
    const CsvItem* item = *it;
    if (!item) continue;
    const auto [target, amount] = JackValue(*item);
    if (item->itemType == kTypeJingYan || item->itemType == kTypeDropItem) {
      // A pack is summed under its target's row, so the cell shows the currency and not the pack.
      // A pack with any other target gets neither a cell nor a list entry.
      const CsvItem* targetRow = target > 0 ? Row(target) : nullptr;
      if (targetRow && IsCurrency(targetRow->itemType))
        AddToSum(targetRow->itemType == kTypeXiuWei, amount, targetRow, pool, parent, makeCells, made);
      continue;
    }
    if (listItems) m_csvItemList.push_back(item);
    if (makeCells && ItemCell(item, pool, parent)) ++made;
  }
  return made;
}

int EctypeWarInfo::AddRewardItem(ObjectPool* pool, engine::GameObject* parent) {
  // Only the sums and the list restart. Because the currency cells stay remembered, AddToSum
  // writes the new totals into them instead of adding a second pair, and they are not counted as
  // made again.
  allMagicValue = allJadeValue = 0;
  m_csvItemList.clear();
  if (!mCsvTower) return 0;
  return AddRewardPairs(mCsvTower->rewardItems, pool, parent, true);
}

int DropItemInfo::ShowDoubleRewardItem(const std::vector<int>& rewardItems, ObjectPool* pool, engine::GameObject* parent) {
  int made = 0;
  for (size_t i = 0; i + 1 < rewardItems.size(); i += 2) {
    const int count = rewardItems[i + 1];
    const CsvItem* row = RewardRow(rewardItems[i]);
    if (!row) continue;
    if (IsCurrency(row->itemType)) {
      // Widened before doubling, since twice a large int would overflow before SaturatingAdd could
      // clamp it.
      AddToSum(row->itemType == kTypeXiuWei, 2 * static_cast<int64_t>(count), row, pool, parent, true, made);
      continue;
    }
    // Two cells each show the full count: a pair with count 3 gives two cells marked 3 and six
    // list entries.
    for (int copy = 0; copy < 2; ++copy) {
      for (int k = 0; k < count; ++k) m_csvItemList.push_back(row);
      if (auto* cell = ItemCell(row, pool, parent)) {
        if (count > 1) cell->SetItemValue(count);
      }
      ++made;
    }
  }
  return made;
}

int DropItemInfo::ShowDoubleRewardItem_bx(const std::vector<int>& rewardItems, ObjectPool* pool, engine::GameObject* parent) {
  int made = 0;
  for (size_t i = 0; i + 1 < rewardItems.size(); i += 2) {
    const int id = rewardItems[i];
    const int count = rewardItems[i + 1];
    const CsvItem* row = RewardRow(id);
    if (!row) continue;
    if (IsCurrency(row->itemType)) {
      AddToSum(row->itemType == kTypeXiuWei, 2 * static_cast<int64_t>(count), row, pool, parent, true, made);
      continue;
    }
    // Pills are not doubled here and take one cell per pair, labelled with the running total:
    // pairs of 3 and then 2 show 3 and 5.
    if (id == kQiPillId) {
      for (int k = 0; k < count; ++k) m_csvItemList.push_back(row);
      allJuQiValue = SaturatingAdd(allJuQiValue, count);
      if (auto* cell = ItemCell(row, pool, parent)) cell->SetItemValue(allJuQiValue);
      ++made;
      continue;
    }
    // Each step covers two of the count and makes two unlabelled cells, so a count of 4 gives four
    // cells and four list entries. An odd count rounds up: 3 also gives four.
    for (int step = 0; step < count; step += 2) {
      for (int copy = 0; copy < 2; ++copy) {
        m_csvItemList.push_back(row);
        ItemCell(row, pool, parent);
        ++made;
      }
    }
  }
  return made;
}

int DropItemInfo::ShowDoubleDropItem(const std::vector<const CsvItem*>& csvItems, ObjectPool* pool,
                                     engine::GameObject* parent, bool isEctype) {
  int made = 0;
  for (auto it = csvItems.rbegin(); it != csvItems.rend(); ++it) {
    const CsvItem* item = *it;
    if (!item) continue;
    if (IsJack(*item)) {
      const auto [currency, amount] = JackCurrency(*item);
      if (currency == 0) continue;
      // Row(currency) supplies the currency's own row for the cell; the pack's row would show the
      // pack.
      AddToSum(currency == kMagicId, 2 * static_cast<int64_t>(amount), Row(currency), pool, parent, true, made);
      continue;
    }
    ItemCell(item, pool, parent);
    ItemCell(item, pool, parent);
    made += 2;
    m_csvItemList.push_back(item);
    if (isEctype) m_csvItemList.push_back(item);
  }
  return made;
}

// Hands the bag copies of the rows, one per list entry. The list is kept, so a second call without
// ClearInfo adds the same items again.
void DropItemInfo::AddDoubleDropItem() {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  auto* bag = ds ? ds->mainBag() : nullptr;
  if (!bag) return;
  std::vector<CsvItem> items;
  items.reserve(m_csvItemList.size());
  for (const CsvItem* row : m_csvItemList) items.push_back(*row);
  bag->AddItemList(items);
}

// Pays the sums as they stand, already halved or doubled by the methods that built them. Like the
// list, they survive the call, so it must run once per tally.
void DropItemInfo::AddAwardItem() {
  if (auto* items = ::Game::Scripts::Game::Manager::ItemManager::Instance()) {
    items->AddPlayerCoinByID(kJadeId, allJadeValue);
    items->AddPlayerCoinByID(kMagicId, allMagicValue);
  }
  AddDoubleDropItem();
}

}  // namespace Game::Scripts::Game::UIViews
