#pragma once
// What an item cell hands to the item tip: the item, whether it lies in the player's bag (so the
// tip may offer to wear it) and a count to show (0: the bag's count).
#include "data/DataConfig/CsvRows.h"
#include "framework/Manager/BaseEventArgs.h"

namespace Game::Scripts::Game::UIViews {

class TipsItemInfo : public Framework::Manager::BaseEventArgs {
 public:
  TipsItemInfo(const Framework::DataConfig::CsvItem* item, bool isPlayerBag) : mCsvItem(item), isPlayerBag(isPlayerBag) {}
  const Framework::DataConfig::CsvItem* mCsvItem = nullptr;
  bool isPlayerBag = false;
  int mItemNum = 0;
  nlohmann::ordered_json ToJson() const override {
    return {{"ItemId", mCsvItem ? mCsvItem->itemId : 0}, {"IsPlayerBag", isPlayerBag}, {"ItemNum", mItemNum}};
  }
};

}  // namespace Game::Scripts::Game::UIViews
