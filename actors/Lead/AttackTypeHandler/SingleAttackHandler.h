#pragma once
// Skill type 1: a single enemy, the attack target itself, within reach of it.
#include <vector>

#include "actors/Lead/AttackTypeHandler/BaseAttackHandler.h"

namespace Game::Scripts::Game::Lead::AttackTypeHandler {

class SingleAttackHandler : public BaseAttackHandler {
 public:
  void Attack(engine::GameObject* target, const std::vector<int>& typeSkillProp);
};

}  // namespace Game::Scripts::Game::Lead::AttackTypeHandler
