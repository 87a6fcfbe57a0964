#pragma once
// Skill type 2: a box ahead of the lead, its length and half-width the skill's first two values.
#include <vector>

#include "actors/Lead/AttackTypeHandler/BaseAttackHandler.h"

namespace Game::Scripts::Game::Lead::AttackTypeHandler {

class LinearAttackHandler : public BaseAttackHandler {
 public:
  void Attack(const std::vector<int>& typeSkillProp);
};

}  // namespace Game::Scripts::Game::Lead::AttackTypeHandler
