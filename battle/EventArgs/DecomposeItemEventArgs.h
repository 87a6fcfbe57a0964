#pragma once
// Payload of "Player_DecomposeItem": the bag items chosen on the decomposition screen, as copies.
// The coordinator finds each one in the bag again when the event is delivered, so a bag that
// changed in between is not touched through a stale reference.
#include <utility>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "framework/Manager/BaseEventArgs.h"

namespace Game::Scripts::Game::EventArgs {

class DecomposeItemEventArgs : public Framework::Manager::BaseEventArgs {
 public:
  explicit DecomposeItemEventArgs(std::vector<Framework::DataConfig::CsvItem> items) : Items(std::move(items)) {}
  const std::vector<Framework::DataConfig::CsvItem> Items;
  nlohmann::ordered_json ToJson() const override {
    auto ids = nlohmann::ordered_json::array();
    for (const auto& item : Items) ids.push_back(item.itemId);
    return {{"Items", ids}};
  }
};

}  // namespace Game::Scripts::Game::EventArgs
