#pragma once
// Every typed hit shape of the lead.
#include "actors/Lead/AttackTypeHandler/AroundAttackHandler.h"
#include "actors/Lead/AttackTypeHandler/BaseAttackHandler.h"
#include "actors/Lead/AttackTypeHandler/ContinuityAttackHandlers.h"
#include "actors/Lead/AttackTypeHandler/FanAttackHandler.h"
#include "actors/Lead/AttackTypeHandler/LinearAttackHandler.h"
#include "actors/Lead/AttackTypeHandler/ScopeAttackHandler.h"
#include "actors/Lead/AttackTypeHandler/SelfAttackHandler.h"
#include "actors/Lead/AttackTypeHandler/SingleAttackHandler.h"
