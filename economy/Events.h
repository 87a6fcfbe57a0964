#pragma once
// Events the economy's own views declare. The new-feature notice they request after a claim
// ("GetNewFuction") belongs to the battle coordinator and is declared with the battle's events.
#include "battle/Events.h"
#include "data/Events.h"
#include "economy/EventArgs/TiaoXiEventArgs.h"
#include "framework/Manager/EventKey.h"
#include "screens/Events.h"

namespace Framework::Events {
using Manager::EventKey;

// A quest was claimed from its cell: the quest pop-up rebuilds its list.
inline constexpr EventKey<void> Quest_GetAward{"Quest_GetAward"};
// A qi track's cell was tapped: the qi pop-up selects that track.
inline constexpr EventKey<Game::Scripts::Economy::TiaoXiEventArgs> Skill_ClickTiaoxiItem{"Skill_ClickTiaoxiItem"};
}  // namespace Framework::Events
