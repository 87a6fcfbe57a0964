#pragma once
// Skill type 5: a fan ahead of the lead, its radius the first value, its angle in degrees the second.
#include <vector>

#include "actors/Lead/AttackTypeHandler/BaseAttackHandler.h"

namespace Game::Scripts::Game::Lead::AttackTypeHandler {

class FanAttackHandler : public BaseAttackHandler {
 public:
  void Attack(const std::vector<int>& typeSkillProp);
};

}  // namespace Game::Scripts::Game::Lead::AttackTypeHandler
