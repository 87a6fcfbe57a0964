#pragma once
// Skill type 3: a circle around the lead, its radius the skill's first value.
#include <vector>

#include "actors/Lead/AttackTypeHandler/BaseAttackHandler.h"

namespace Game::Scripts::Game::Lead::AttackTypeHandler {

class AroundAttackHandler : public BaseAttackHandler {
 public:
  void Attack(const std::vector<int>& typeSkillProp);
};

}  // namespace Game::Scripts::Game::Lead::AttackTypeHandler
