#pragma once
// Declared with its sibling continuity shape.
#include "actors/Lead/AttackTypeHandler/ContinuityAttackHandlers.h"
