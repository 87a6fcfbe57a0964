#pragma once
// The events of the player data, in the one namespace of all event keys (framework/Events.h).
#include "data/Entity/ItemEventArgs.h"
#include "framework/Manager/EventKey.h"

namespace Framework::Events {

using Manager::EventKey;

// Every change of a currency; the lobby top bar and the battle coordinator refresh from it.
inline constexpr EventKey<void> SyncMainPlayer{"SyncMainPlayer"};
// Every change of the fight attributes: the player data store rebuilds the lead's fight unit.
inline constexpr EventKey<void> RefreshMainPlayerForFight{"RefreshMainPlayerForFight"};
// Back to the first main-line level of the current group (an unfinished group was left).
inline constexpr EventKey<void> ResetTowerLevel{"ResetTowerLevel"};

// Items and equipment.
// The bag's contents changed.
inline constexpr EventKey<void> PlayerChangeItem{"Player_ChangeItem"};
// Equipment that was never in the bag before came in: a copy of the new entry.
inline constexpr EventKey<Game::Scripts::Entity::ItemEventArgs> PlayerBagAddItem{"Player_Bag_AddItem"};
// A worn slot changed.
inline constexpr EventKey<void> PlayerChangeEquipt{"Player_ChangeEquipt"};
// Wearing an item took this one off; its owner puts it back into the bag.
inline constexpr EventKey<Game::Scripts::Entity::ItemEventArgs> PlayerCutEquipt{"Player_CutEquipt"};

}  // namespace Framework::Events
