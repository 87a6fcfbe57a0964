/*
 * Keeps the player's unworn items as one list of copied rows and handles adding, merging, sorting
 * and removing them. Additions pass through AddItem, except that AddItemNumByItemID credits a
 * stack already held directly. New entries are checked against the room left before anything is
 * stored. Removal goes by entry address or by item id, and change events go through the ledger.
 * Sorting, adding and erasing can move entries, so a pointer into the list should not be kept
 * across such calls.
 */
#include "data/Entity/PlayerBagEntity.h"

#include <algorithm>
#include <limits>
#include <string>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/StoreDamage.h"
#include "data/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {
namespace {

using Framework::Utilities::Logger;

constexpr int kOrange = 5;

bool IsEquipment(int itemType) { return itemType >= 10; }
// An entry stored with 0 still stands for one item, so a plain row whose count was never set
// counts as one.
int CountOf(const Framework::DataConfig::CsvItem& entry) { return std::max(entry.currentItemNum, 1); }

// Counts stop at the 32-bit maximum instead of wrapping.
int SaturatedAdd(int a, int b) {
  // Summed in 64 bits, because the 32-bit sum could overflow before the clamp sees it.
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

// Inside a player action the bag's events wait for its commit.
void Announce() { Framework::DataSource::Ledger::Announce(Framework::Events::PlayerChangeItem); }

}  // namespace

const Framework::DataSource::Persist<PlayerBagEntity>& PlayerBagEntity::Schema() {
  using B = PlayerBagEntity;
  static const auto schema = Framework::DataSource::Persist<B>()
      GAME_FIELD(B, sortItem) GAME_FIELD(B, m_allItemList) GAME_FIELD(B, m_maxCount) GAME_FIELD(B, lanIsOn)
      GAME_FIELD(B, ziIsOn) GAME_FIELD(B, chengIsOn) GAME_FIELD(B, maxGetOrangeEquipt)
      GAME_FIELD(B, maxDecompositionEquipment);
  return schema;
}

void PlayerBagEntity::registerByLocal() {
  lanIsOn = true;
  maxGetOrangeEquipt = 0;
  maxDecompositionEquipment = 0;
  m_allItemList.clear();
  sortItem = ItemSort::SoreDefault;
}

// Sorts again on every call while an order is set, so positions and addresses taken earlier may
// then belong to other entries.
std::vector<PlayerBagEntity::CsvItem>& PlayerBagEntity::GetAllItemList() {
  if (sortItem == ItemSort::SoreDefault) SortOnDefault();
  if (sortItem == ItemSort::SoreQuality) SortOnQuality();
  return m_allItemList;
}

void PlayerBagEntity::SortOnDefault() {
  // Type rises while quality and level fall within it. The sort is stable, so entries equal in all
  // three keep their order from call to call.
  std::stable_sort(m_allItemList.begin(), m_allItemList.end(), [](const CsvItem& a, const CsvItem& b) {
    if (a.itemType != b.itemType) return a.itemType < b.itemType;
    if (a.itemQuality != b.itemQuality) return a.itemQuality > b.itemQuality;
    return a.itemLv > b.itemLv;
  });
}

void PlayerBagEntity::SortOnQuality() {
  std::stable_sort(m_allItemList.begin(), m_allItemList.end(), [](const CsvItem& a, const CsvItem& b) {
    if (a.itemQuality != b.itemQuality) return a.itemQuality > b.itemQuality;
    if (a.itemType != b.itemType) return a.itemType < b.itemType;
    return a.itemLv > b.itemLv;
  });
}

void PlayerBagEntity::ChangeSortEnum() {
  if (sortItem == ItemSort::SoreDefault)
    sortItem = ItemSort::SoreQuality;
  else if (sortItem == ItemSort::SoreQuality)
    sortItem = ItemSort::SoreDefault;
}

void PlayerBagEntity::initByLocal(const std::string& key) {
  UnitEntity::initByLocal(key);
  // The repair runs after the base load, since only then are the saved entries in the list.
  for (CsvItem& entry : m_allItemList)
    Framework::DataSource::StoreDamage::NotNegative(entry.currentItemNum, unitName,
                                                    "the count of item " + std::to_string(entry.itemId));
}

bool PlayerBagEntity::HasRoomFor(size_t newEntries) const {
  // With 198 entries held, two more fit exactly and three are refused.
  return m_allItemList.size() + newEntries <= static_cast<size_t>(kMaxCount);
}

bool PlayerBagEntity::AddItem(const CsvItem* item, bool isDis) {
  if (!item || item->itemId <= 0) {
    Logger::Info("物品数据为空");
    return false;
  }
  if (item->itemType < 0) {
    Logger::Info("无效物品不进背包");
    return false;
  }
  // Copied before the list changes: `item` may point into the list itself, and growing it could
  // leave that pointer dangling.
  CsvItem copy = item->Clone();
  CsvItem* stack = nullptr;
  if (copy.maxItemNum > 0) {
    auto it = std::find_if(m_allItemList.begin(), m_allItemList.end(),
                           [&](const CsvItem& e) { return e.itemId == copy.itemId; });
    if (it != m_allItemList.end()) stack = &*it;
  }
  // Only a new entry needs room. This stands before the counter and the list are touched, so a
  // refusal changes nothing.
  if (!stack && !HasRoomFor(1)) {
    Logger::Error("背包已满，物品未放入背包 itemId=" + std::to_string(copy.itemId));
    return false;
  }
  if (IsEquipment(copy.itemType) && copy.itemQuality == kOrange) ++maxGetOrangeEquipt;
  if (stack) {
    stack->currentItemNum = SaturatedAdd(CountOf(*stack), CountOf(copy));
  } else {
    m_allItemList.push_back(copy);
  }
  if (isDis) Announce();
  // This event hands the new equipment to its listeners. It comes last because the copy is moved
  // into the event and must not be read afterwards.
  if (IsEquipment(copy.itemType) && !copy.isBag)
    Framework::DataSource::Ledger::Announce(Framework::Events::PlayerBagAddItem, ItemEventArgs(std::move(copy)));
  return true;
}

std::vector<PlayerBagEntity::CsvItem> PlayerBagEntity::AddItemList(const std::vector<CsvItem>& csvItemList) {
  std::vector<CsvItem> refused;
  for (const CsvItem& item : csvItemList) {
    if (item.itemType == 4 || item.itemType == 5 || item.itemType >= 10) {
      // The change event is held back here and sent once after the loop. Items of other types are
      // only logged and do not appear in the returned list.
      if (!AddItem(item, false)) refused.push_back(item);
    } else {
      Logger::Error("非法物品又来了。");
    }
  }
  Announce();
  return refused;
}

bool PlayerBagEntity::AddItemNumByItemID(int itemID, int num) {
  if (num < 0) {
    Logger::Error("背包不能加入负数物品 itemId=" + std::to_string(itemID));
    return false;
  }
  bool merged = false;
  for (CsvItem& entry : m_allItemList) {
    if (entry.itemId == itemID && entry.maxItemNum > 0) {
      // One stack per kind: the credit goes onto the first.
      entry.currentItemNum = SaturatedAdd(CountOf(entry), num);
      merged = true;
      break;
    }
  }
  if (merged) return true;
  // Crediting nothing succeeds even for an id that has no row.
  if (num == 0) return true;
  const CsvItem* row = Framework::DataConfig::DataManager::Instance()->GetItemById(itemID);
  if (!row) {
    Logger::Error("无法找到物品数据 itemID=" + std::to_string(itemID));
    return false;
  }
  // A stacking kind needs one entry whatever the number, any other kind one per item: five such
  // items need five free places. Checking them together up front avoids stopping halfway.
  const size_t entries = row->maxItemNum > 0 ? 1 : static_cast<size_t>(num);
  if (!HasRoomFor(entries)) {
    Logger::Error("背包已满，物品未放入背包 itemId=" + std::to_string(itemID) + " num=" + std::to_string(num));
    return false;
  }
  if (row->maxItemNum <= 0) {
    for (int i = 0; i < num; ++i) AddItem(row, true);
    return true;
  }
  // The count is set on a clone, so the shared configuration row stays as it is.
  CsvItem stack = row->Clone();
  stack.currentItemNum = num;
  return AddItem(stack, true);
}

bool PlayerBagEntity::DeleteItem(const CsvItem* item, bool isDis) {
  if (!item) return false;
  for (auto it = m_allItemList.begin(); it != m_allItemList.end(); ++it) {
    // Compares addresses, so a copy of an entry never matches, even with equal contents. After the
    // erase the caller's pointer no longer refers to the removed item.
    if (&*it != item) continue;
    m_allItemList.erase(it);
    if (isDis) Announce();
    return true;
  }
  return false;
}

void PlayerBagEntity::DeleteItemByList(const std::vector<const CsvItem*>& itemList) {
  if (m_allItemList.empty() || itemList.empty()) Logger::Info("物品删除错误，数据为空");
  // Addresses are taken before anything moves: an erase shifts the entries after it.
  std::vector<size_t> places;
  for (const CsvItem* item : itemList) {
    for (size_t i = 0; i < m_allItemList.size(); ++i) {
      if (&m_allItemList[i] == item) {
        places.push_back(i);
        break;
      }
    }
  }
  std::sort(places.begin(), places.end());
  // An entry listed twice must be erased only once, or the second erase would hit its neighbour.
  places.erase(std::unique(places.begin(), places.end()), places.end());
  // Erasing from the back keeps the smaller positions valid: for places 1 and 3, entry 3 goes
  // first and entry 1 has not moved.
  for (auto it = places.rbegin(); it != places.rend(); ++it)
    m_allItemList.erase(m_allItemList.begin() + static_cast<std::ptrdiff_t>(*it));
  // The numbers differ when a pointer was not found or was listed twice; the entries that were
  // found are already gone by then.
  if (places.size() != itemList.size()) {
    Logger::Error("删除物品错误，删除数量不对， 删除长度 ：" + std::to_string(places.size()) + " 实际长度：" +
                  std::to_string(itemList.size()));
  }
  Announce();
}

int PlayerBagEntity::GetItemNumByItemID(int itemID) const {
  // Several full stacks can exceed 32 bits, so the sum is wide and cut to the maximum only on
  // return.
  int64_t sum = 0;
  for (const CsvItem& entry : m_allItemList)
    if (entry.itemId == itemID) sum += CountOf(entry);
  return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}

bool PlayerBagEntity::CutItemNumByItemID(int itemID, int num) {
  // The whole amount is checked first, so the loop below cannot run out after taking a part.
  if (num < 0 || GetItemNumByItemID(itemID) < num) return false;
  // Walking backwards makes the erase harmless to the loop, as it shifts only entries already
  // visited. With stacks of 5 and 3, taking 6 removes the last one and leaves 2 in the first.
  for (size_t i = m_allItemList.size(); i-- > 0 && num > 0;) {
    CsvItem& entry = m_allItemList[i];
    if (entry.itemId != itemID) continue;
    // Held in its own variable because `entry` no longer refers to this item after the erase
    // below.
    const int count = CountOf(entry);
    if (count > num) {
      entry.currentItemNum = count - num;
      num = 0;
    } else {
      m_allItemList.erase(m_allItemList.begin() + static_cast<std::ptrdiff_t>(i));
      num -= count;
      Announce();
    }
  }
  return true;
}

}  // namespace Game::Scripts::Entity
