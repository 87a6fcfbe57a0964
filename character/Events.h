#pragma once
// The character screen's events, in the one namespace of all event keys (framework/Events.h).
// The skill rows' "Skill_UpAllSkill" and the school switch's "Jianghu_ClickItem" are shared with
// other screens (screens/Events.h); "Skill_Return" is the battle coordinator's (battle/Events.h).
#include <nlohmann/json.hpp>

#include "data/DataConfig/CsvRows.h"
#include "framework/Manager/BaseEventArgs.h"
#include "framework/Manager/EventKey.h"
#include "screens/Events.h"

namespace Game::Scripts::Game::EventArgs {

// The worn item of a slot cell the player tapped in an equipment tab's paper doll. The row is
// the worn entry itself, which lives as long as the equipment record.
class EquiptCompItemEventArgs : public Framework::Manager::BaseEventArgs {
 public:
  explicit EquiptCompItemEventArgs(const Framework::DataConfig::CsvItem* item) : mCsvItem(item) {}
  const Framework::DataConfig::CsvItem* mCsvItem = nullptr;
  nlohmann::ordered_json ToJson() const override {
    return {{"ItemId", mCsvItem ? mCsvItem->itemId : 0}, {"ItemType", mCsvItem ? mCsvItem->itemType : 0}};
  }
};

}  // namespace Game::Scripts::Game::EventArgs

namespace Framework::Events {

using Manager::EventKey;

// A level-up may have opened the enhance, refine or re-roll tab: the character screen re-greys
// its tabs (its red dots wait for the next showing).
inline constexpr EventKey<void> UpQhAndJlCanUse{"UpQhAndJlCanUse"};
// A slot cell of an equipment tab's paper doll was tapped: the tab shown selects that slot.
inline constexpr EventKey<Game::Scripts::Game::EventArgs::EquiptCompItemEventArgs> Player_ClickEquiptCompItem{
    "Player_ClickEquiptCompItem"};

// A decomposition cell was selected or deselected: the page recomputes its total.
inline constexpr EventKey<void> EquiptChangeSelect{"EquiptChangeSelect"};

}  // namespace Framework::Events
