#pragma once
// The events the screen libraries share, each dispatched or heard by more than one of them, in
// the one namespace of all event keys (framework/Events.h).
#include "battle/Events.h"
#include "data/Events.h"
#include "framework/Events.h"
#include "framework/Manager/EventKey.h"
#include "screens/Events/JiangHuLineEventArgs.h"

namespace Framework::Events {

using Manager::EventKey;

// The tutorial step moved on: every screen with a hint for the new step shows it.
inline constexpr EventKey<void> YinDao{"YinDao"};
// The decomposition page over the current tab (full-bag dialogs, the bag's decompose button).
inline constexpr EventKey<void> Player_OpenFenjieView{"Player_OpenFenjieView"};
// Feature locks may have changed: the bottom bar re-greys its tabs.
inline constexpr EventKey<void> UpJhAndBxCanUse{"UpJhAndBxCanUse"};
// The chapter screen's goal card.
inline constexpr EventKey<void> MyTargetUp{"MyTargetUp"};
// The chests' countdowns may have changed (a battle's results were claimed).
inline constexpr EventKey<void> BaoXiang_Time{"BaoXiang_Time"};
// The player's level changed: the chest page rewrites the exchanges whose rewards grow with it.
inline constexpr EventKey<void> BaoXiang_Upduihuan{"BaoXiang_Upduihuan"};
// A panel opened over a tab (a dungeon panel from the hub, the school switch from the skill page):
// the bottom bar shows its return bar; the hub opens the panel of the line it carries.
inline constexpr EventKey<Game::Scripts::Game::UIViews::JiangHuLineEventArgs> Jianghu_ClickItem{"Jianghu_ClickItem"};
// The skills' output or rates may have changed (double income, the qi tracks): every skill row
// redraws.
inline constexpr EventKey<void> Skill_UpAllSkill{"Skill_UpAllSkill"};

}  // namespace Framework::Events
