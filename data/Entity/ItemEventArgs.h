#pragma once
// The payload of the item events: a copy of one item row as it stands in the bag or a slot.
#include <utility>

#include "data/DataConfig/CsvRows.h"
#include "framework/Manager/BaseEventArgs.h"

namespace Game::Scripts::Entity {

class ItemEventArgs : public Framework::Manager::BaseEventArgs {
 public:
  ItemEventArgs() = default;
  explicit ItemEventArgs(Framework::DataConfig::CsvItem it) : item(std::move(it)) {}
  nlohmann::ordered_json ToJson() const override {
    return {{"itemId", item.itemId}, {"itemType", item.itemType}, {"currentItemNum", item.currentItemNum}};
  }

  Framework::DataConfig::CsvItem item;
};

}  // namespace Game::Scripts::Entity
