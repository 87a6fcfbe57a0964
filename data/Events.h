#pragma once
// The events of the player data, in the one namespace of all event keys (framework/Events.h).
#include "data/EventArgs/WizardEventArgs.h"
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

// Sent by the battle units (the lead's lives in the player record): every hit, dodge, absorbed
// hit, damage tick and heal tick, and every buff laid on or taken off a unit. They belong with the
// battle's events (battle/Events.h); they live here because their sender is in this library.
inline constexpr EventKey<Game::Scripts::Game::EventArgs::HurtEventArgs> Wizard_Hurt{"Wizard_Hurt"};
inline constexpr EventKey<Game::Scripts::Game::EventArgs::WizardAddBuffEventArgs> OnWizardAddBuff{"OnWizardAddBuff"};
inline constexpr EventKey<Game::Scripts::Game::EventArgs::WizardRemoveBuffEventArgs> OnWizardRemoveBuff{
    "OnWizardRemoveBuff"};

// Items and equipment.
// The bag's contents changed.
inline constexpr EventKey<void> PlayerChangeItem{"Player_ChangeItem"};
// Equipment that was never in the bag before came in: a copy of the new entry.
inline constexpr EventKey<Game::Scripts::Entity::ItemEventArgs> PlayerBagAddItem{"Player_Bag_AddItem"};
// A worn slot changed.
inline constexpr EventKey<void> PlayerChangeEquipt{"Player_ChangeEquipt"};
// Wearing an item took this one off; its owner puts it back into the bag.
inline constexpr EventKey<Game::Scripts::Entity::ItemEventArgs> PlayerCutEquipt{"Player_CutEquipt"};

// The item tip's equip button: the battle coordinator puts a copy of this bag item on.
inline constexpr EventKey<Game::Scripts::Entity::ItemEventArgs> TipsEquiptItem{"TipsEquiptItem"};

// Lobby navigation from the goal shortcuts: the character, skill, chest and adventure tabs.
inline constexpr EventKey<void> Go_Player{"Go_Player"};
inline constexpr EventKey<void> Go_ShenFa{"Go_ShenFa"};
inline constexpr EventKey<void> Go_BaoXiang{"Go_BaoXiang"};
inline constexpr EventKey<void> Go_JiangHu{"Go_JiangHu"};

}  // namespace Framework::Events
