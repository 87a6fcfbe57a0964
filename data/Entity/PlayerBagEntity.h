#pragma once
// The bag: private copies of the item rows the player owns and does not wear, with the display
// order, the decompose screen's quality filters and two lifetime counters.
//
// The bag holds at most 200 entries. An add that would need a new entry beyond that is refused
// and answered false (and logged), so the caller can keep what did not fit; a merge into a stack
// already held is still accepted when the bag is full.
#include <cstdint>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

enum class ItemSort : int { None = 0, SoreDefault = 1, SoreQuality = 2 };

class PlayerBagEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(PlayerBagEntity)

  using CsvItem = Framework::DataConfig::CsvItem;
  static constexpr int32_t kMaxCount = 200;

  void registerByLocal() override;
  // Loads the bag; a stack saved with a negative count is reported and read as 0.
  void initByLocal(const std::string& key) override;

  // The live entries, sorted first by the current order.
  std::vector<CsvItem>& GetAllItemList();
  void SortOnDefault();
  void SortOnQuality();
  // Switches between the two orders; any other setting stays.
  void ChangeSortEnum();

  // Adds a copy of one item or stack: a stacking kind (maxItemNum > 0) merges into the first
  // entry of its id, anything else takes a new entry. False, logged, when refused (no row, a bad
  // id or type, or no room for a new entry). `isDis` announces "Player_ChangeItem".
  bool AddItem(const CsvItem* item, bool isDis);
  bool AddItem(const CsvItem& item, bool isDis) { return AddItem(&item, isDis); }
  // Adds each item of a type the bag holds (4, 5 and from 10); other types are logged and
  // skipped. Announces "Player_ChangeItem" once. Answers the items that were refused, so a
  // reward that does not fit is not lost.
  std::vector<CsvItem> AddItemList(const std::vector<CsvItem>& csvItemList);
  // Credits `num` items of a kind: onto the stack held, or as new entries made from the
  // configuration row. All or nothing: false (nothing credited) without a row, for num < 0, or
  // when the new entries do not fit.
  bool AddItemNumByItemID(int itemID, int num);
  // Removes that very entry (by address in the list, not by id).
  bool DeleteItem(const CsvItem* item, bool isDis);
  // Removes the listed entries; announces "Player_ChangeItem" once.
  void DeleteItemByList(const std::vector<const CsvItem*>& itemList);
  // The items held of a kind; an entry stored with a count below 2 counts as one.
  int GetItemNumByItemID(int itemID) const;
  // Takes `num` items of a kind, last entries first. Takes nothing and answers false when fewer
  // are held or num is negative; taking 0 answers true.
  bool CutItemNumByItemID(int itemID, int num);
  void AddDecompositionEquipment(int count) { maxDecompositionEquipment += count; }

  ItemSort sortItem = ItemSort::SoreDefault;
  std::vector<CsvItem> m_allItemList;
  int32_t m_maxCount = kMaxCount;
  bool lanIsOn = true;
  bool ziIsOn = false;
  bool chengIsOn = false;
  int32_t maxGetOrangeEquipt = 0;
  int32_t maxDecompositionEquipment = 0;

 private:
  bool HasRoomFor(size_t newEntries) const;
};

}  // namespace Game::Scripts::Entity
