/*
 * Collects a reward piece by piece. Each AddQuestAward call either raises one of the six currency
 * amounts or looks up the item's row and puts a copy in the list, so repeated calls add up until
 * ResetInit empties the object for reuse.
 */
#include "data/Entity/SkillEarnings.h"

#include "data/DataConfig/DataManager.h"
#include "data/Entity/ItemSlots.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {
namespace {

constexpr int kMaxPieces = 200;  // the bag's size

}  // namespace

void SkillEarnings::ResetInit() {
  titleName.clear();
  mCsvItemList.reset();
  jadeNum = magicNum = powerNum = keyNum = lingqidanNum = ticketNum = 0;
  isGameOver = isBaoXiang = isEctypeSaoDang = false;
}

void SkillEarnings::AddQuestAward(int itemID, int itemNum) {
  if (itemID == lingqidanID) {
    lingqidanNum += itemNum;
  } else if (itemID == keyID) {
    keyNum += itemNum;
  } else if (itemID == powerID) {
    powerNum += itemNum;
  } else if (itemID == magicID) {
    magicNum += itemNum;
  } else if (itemID == jadeID) {
    jadeNum += itemNum;
  } else if (itemID == ticketID) {
    ticketNum += itemNum;
  } else {
    const auto* tables = Framework::DataConfig::DataManager::Instance();
    const auto* row = tables ? tables->GetItemById(itemID) : nullptr;
    if (!row) {
      Framework::Utilities::Logger::Error("Reward item " + std::to_string(itemID) + " has no item row; left out");
      return;
    }
    // Created only after the row is found, so a reward of currencies or unknown ids leaves the
    // list unset.
    if (!mCsvItemList) mCsvItemList.emplace();
    if (IsSlotType(row->itemType)) {
      // Equipment never stacks: one entry per piece, up to what a bag can hold.
      for (int i = 0; i < itemNum && i < kMaxPieces; ++i) mCsvItemList->push_back(*row);
      // Leaves before the merge below, which would stack the pieces.
      return;
    }
    for (auto& item : *mCsvItemList) {
      if (item.itemId == itemID) {
        item.currentItemNum += itemNum;
        return;
      }
    }
    // The copied row brings its own count, which is replaced, not added to.
    auto& item = mCsvItemList->emplace_back(*row);
    item.currentItemNum = itemNum;
  }
}

}  // namespace Game::Scripts::Entity
