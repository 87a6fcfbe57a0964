#pragma once
// The events of the player data, in the one namespace of all event keys (framework/Events.h).
#include "framework/Manager/EventKey.h"

namespace Framework::Events {

using Manager::EventKey;

// Every change of a currency; the lobby top bar and the battle coordinator refresh from it.
inline constexpr EventKey<void> SyncMainPlayer{"SyncMainPlayer"};
// Every change of the fight attributes: the player data store rebuilds the lead's fight unit.
inline constexpr EventKey<void> RefreshMainPlayerForFight{"RefreshMainPlayerForFight"};
// Back to the first main-line level of the current group (an unfinished group was left).
inline constexpr EventKey<void> ResetTowerLevel{"ResetTowerLevel"};

}  // namespace Framework::Events
