#pragma once
// The reward accumulator of every reward list (levels, dungeons, sweeps, chests): walks a list of
// [item id, count] pairs or of picked-up battle drops, sums the two currencies (cultivation and
// jade) into one cell each, shows a cell per item and collects what still has to go into the bag,
// one entry per copy. The cells belong to the caller's pool; the accumulator only remembers the
// two currency cells so that later additions update them.
#include <cstdint>
#include <utility>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "framework/IInterface/IAwardTally.h"

namespace engine {
class GameObject;
}
namespace Framework::Pool {
class ObjectPool;
}

namespace Game::Scripts::Game::UIViews {

class DropItem;

class DropItemInfo : public Framework::IInterface::IAwardTally {
 public:
  using CsvItem = Framework::DataConfig::CsvItem;
  using ObjectPool = Framework::Pool::ObjectPool;

  // Currency ids, and the item types that mark a row as one of the two summed currencies.
  static constexpr int kJadeId = 1001;
  static constexpr int kMagicId = 1003;
  static constexpr int kQiPillId = 1008;

  // A picked-up pack (a jack item) stands for an amount of a currency: {kMagicId or kJadeId,
  // amount}. {0, 0} for any other row, and for a pack whose target is no currency or that lacks
  // its amount. Every list that shows battle drops sums packs this way instead of listing them.
  static std::pair<int, int> JackCurrency(const CsvItem& row);
  static bool IsJack(const CsvItem& row);

  int32_t allMagicValue = 0;
  int32_t allJadeValue = 0;
  int32_t allJuQiValue = 0;  // qi pills of a chest listing; shown only
  DropItem* jadeView = nullptr;
  DropItem* magicView = nullptr;
  std::vector<const CsvItem*> m_csvItemList;

  void ClearInfo();
  // A reward list once. With a null pool or parent no cell is made and the call only counts.
  // Answers the cells made, counting an item pair as 1 when no cell was made for it.
  int AddRewardItem(const std::vector<int>& rewardItems, ObjectPool* pool, engine::GameObject* parent);
  // A battle's picked-up drops, last first. None of their items is listed: the battle coordinator
  // keeps the equipment and props that wait for the claim and the claim puts them into the bag.
  int AddDropItem(const std::vector<const CsvItem*>& itemList, ObjectPool* pool, engine::GameObject* parent);
  // A reward list twice over (cells always made).
  int ShowDoubleRewardItem(const std::vector<int>& rewardItems, ObjectPool* pool, engine::GameObject* parent);
  // The doubled chest opening, whose list has the item counts already doubled.
  int ShowDoubleRewardItem_bx(const std::vector<int>& rewardItems, ObjectPool* pool, engine::GameObject* parent);
  // A drop list twice over; a sweep (`isEctype`) lists both copies, a level one (the other was
  // credited at pickup).
  int ShowDoubleDropItem(const std::vector<const CsvItem*>& csvItems, ObjectPool* pool, engine::GameObject* parent,
                         bool isEctype);
  // The listed items into the bag (the sums go to the currency fly-in).
  void AddDoubleDropItem();
  // The two sums to the player and the listed items into the bag.
  void AddAwardItem() override;

 protected:
  // The pairs of a reward list, currencies at half value when `halfCurrency` (a dungeon's tally).
  int AddRewardPairs(const std::vector<int>& rewardItems, ObjectPool* pool, engine::GameObject* parent, bool halfCurrency);
  // A drop list, last first; `listItems` also lists its items for the bag.
  int AddDrops(const std::vector<const CsvItem*>& itemList, ObjectPool* pool, engine::GameObject* parent, bool listItems);

 private:
  void AddToSum(bool magic, int64_t amount, const CsvItem* row, ObjectPool* pool, engine::GameObject* parent,
                bool makeCell, int& made);
  DropItem* ItemCell(const CsvItem* row, ObjectPool* pool, engine::GameObject* parent);
  // The row of a pair's item id; logged and null when the item table does not know it.
  static const CsvItem* RewardRow(int itemId);
  // The (target id, amount) a jack item stands for; {0, 0} for any other row.
  static std::pair<int, int> JackValue(const CsvItem& row);
};

// The tally of one dungeon run: half of the floor's reward currencies and the picked-up drops as
// items. Kept by the battle coordinator for the loss screen and used by the sweep.
class EctypeWarInfo : public DropItemInfo {
 public:
  const Framework::DataConfig::CsvTower* mCsvTower = nullptr;
  bool isWin = false;

  // Rebuilds the tally from the floor's reward list; the currency cells are kept.
  int AddRewardItem(ObjectPool* pool, engine::GameObject* parent);
  int AddDropItem(const std::vector<const CsvItem*>& itemList, ObjectPool* pool, engine::GameObject* parent) {
    return AddDrops(itemList, pool, parent, true);
  }
};

}  // namespace Game::Scripts::Game::UIViews
