#pragma once
// What an item cell hands to the item tip: the item, whether it lies in the player's bag (so the
// tip may offer to wear it) and a count to show (0: the bag's count).
#include <memory>

#include "data/DataConfig/CsvRows.h"
#include "framework/Manager/TipsItemArgs.h"

namespace Game::Scripts::Game::UIViews {

class TipsItemInfo : public Framework::Manager::TipsItemArgs {
 public:
  TipsItemInfo(const Framework::DataConfig::CsvItem* item, bool isPlayerBag) : mCsvItem(item), isPlayerBag(isPlayerBag) {}
  const Framework::DataConfig::CsvItem* mCsvItem = nullptr;
  bool isPlayerBag = false;
  int mItemNum = 0;
  int TipsItemId() const override { return mCsvItem ? mCsvItem->itemId : 0; }
  std::shared_ptr<const Framework::Manager::TipsItemArgs> Clone() const override {
    return std::make_shared<TipsItemInfo>(*this);
  }
  nlohmann::ordered_json ToJson() const override {
    return {{"ItemId", mCsvItem ? mCsvItem->itemId : 0}, {"IsPlayerBag", isPlayerBag}, {"ItemNum", mItemNum}};
  }
};

}  // namespace Game::Scripts::Game::UIViews
