#pragma once
// Skill type 4: a circle around the target, when the lead stands within reach of it (reach and radius the first two values).
#include <vector>

#include "actors/Lead/AttackTypeHandler/BaseAttackHandler.h"

namespace Game::Scripts::Game::Lead::AttackTypeHandler {

class ScopeAttackHandler : public BaseAttackHandler {
 public:
  void Attack(engine::GameObject* target, const std::vector<int>& typeSkillProp);
};

}  // namespace Game::Scripts::Game::Lead::AttackTypeHandler
