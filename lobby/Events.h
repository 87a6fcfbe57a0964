#pragma once
// The lobby's events, in the one namespace of all event keys (framework/Events.h).
#include "battle/Events.h"
#include "data/Events.h"
#include "framework/Events.h"
#include "framework/Manager/EventKey.h"
#include "screens/Events.h"

namespace Framework::Events {

using Manager::EventKey;

// "ShowItemTips" (an item cell was tapped) and "UpRedTips_WarView" are declared with the tips
// broker (framework/Events.h).
// Routing between the lobby's pages (Go_Player, Go_ShenFa, Go_JiangHu, Go_BaoXiang) is declared
// with the goals that send it (data/Events.h).
// "YinDao", "Player_OpenFenjieView", "UpJhAndBxCanUse", "MyTargetUp" and "BaoXiang_Time" are
// shared with the other screens (screens/Events.h).
// "Jianghu_ClickItem" (a panel opened over a tab: the bottom bar shows its return bar) is shared
// with the skill page (screens/Events.h).
// "Skill_Return" (back from a page opened over a tab) is declared with the battle coordinator that
// listens to it (battle/Events.h).
// The dungeon loss screen was left: the floor picker records the lost run's tally.
inline constexpr EventKey<void> Jianghu_CloseEctypeGame{"Jianghu_CloseEctypeGame"};
// "Player_AddPower" (the top bar shows the combat power again) is declared with the power-up
// effect that sends it (battle/Events.h).

}  // namespace Framework::Events
