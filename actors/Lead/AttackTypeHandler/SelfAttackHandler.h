#pragma once
// Skill type 7: the skill's buff on the lead itself.
#include <vector>

#include "actors/Lead/AttackTypeHandler/BaseAttackHandler.h"

namespace Game::Scripts::Game::Lead::AttackTypeHandler {

class SelfAttackHandler : public BaseAttackHandler {
 public:
  void Attack();
};

}  // namespace Game::Scripts::Game::Lead::AttackTypeHandler
