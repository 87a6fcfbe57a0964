#pragma once
// The lobby's events, in the one namespace of all event keys (framework/Events.h).
#include "battle/Events.h"
#include "data/Events.h"
#include "framework/Events.h"
#include "framework/Manager/EventKey.h"
#include "lobby/Items/TipsItemInfo.h"

namespace Framework::Events {

using Manager::EventKey;

// "ShowItemTips" (an item cell was tapped) and "UpRedTips_WarView" are declared with the tips
// broker (framework/Events.h).
// Routing between the lobby's pages (Go_Player, Go_ShenFa, Go_JiangHu, Go_BaoXiang) is declared
// with the goals that send it (data/Events.h).
// The decomposition page over the current tab (full-bag dialogs, the bag's decompose button).
inline constexpr EventKey<void> Player_OpenFenjieView{"Player_OpenFenjieView"};
// A dungeon panel opened from the hub (the bottom bar shows its return bar); the line is not read.
inline constexpr EventKey<int> Jianghu_ClickItem{"Jianghu_ClickItem"};
// "Skill_Return" (back from a page opened over a tab) is declared with the battle coordinator that
// listens to it (battle/Events.h).
// Feature locks may have changed: the bottom bar re-greys its tabs.
inline constexpr EventKey<void> UpJhAndBxCanUse{"UpJhAndBxCanUse"};
// The chapter screen's goal card.
inline constexpr EventKey<void> MyTargetUp{"MyTargetUp"};
// "Player_AddPower" (the top bar shows the combat power again) is declared with the power-up
// effect that sends it (battle/Events.h).
// The chests' countdowns may have changed (a battle's results were claimed).
inline constexpr EventKey<void> BaoXiang_Time{"BaoXiang_Time"};

}  // namespace Framework::Events
