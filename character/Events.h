#pragma once
// The character screen's events, in the one namespace of all event keys (framework/Events.h).
// The skill rows' "Skill_UpAllSkill" and the school switch's "Jianghu_ClickItem" are shared with
// other screens (screens/Events.h); "Skill_Return" is the battle coordinator's (battle/Events.h).
#include "framework/Manager/EventKey.h"
#include "screens/Events.h"
