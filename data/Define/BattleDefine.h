#pragma once
// The battle's small enumerations that the units of the data layer already need: the kind of one
// damage or healing result, and the hit shape of a skill row (`CsvSkill.typeSkill`).
#include <cstddef>

namespace Game::Scripts::Game::Define {

enum class HurtType {
  Attack = 0,
  Attack2 = 1,  // double hit
  Attack3 = 2,  // triple hit
  BuffHurt = 3,
  BuffAbsorb = 4,
  SuckBlood = 5,
  HpRestore = 6,
  AttackIgnore = 7,
};

enum class SkillType {
  SingleAttack = 1,
  LinearAttack = 2,
  AroundAttack = 3,
  ScopeAttack = 4,
  FanAttack = 5,
  MultipleAttack = 6,
  SelfAttack = 7,
  AroundContinuityAttack = 8,
  ScopeContinuityAttack = 9,
  SingleLinearAroundAttack = 10,
};

// The number of `typeSkillProp` values each hit shape reads (length or radius first, then width,
// angle or the continuity times). Every shape needs its first value: a unit's reach is the
// smallest first value of its skills. 0 for a value that is no shape.
constexpr std::size_t PropsNeeded(int typeSkill) {
  switch (typeSkill) {
    case 1: case 3: case 6: case 7: case 10: return 1;
    case 2: case 4: case 5: return 2;
    case 8: case 9: return 3;
    default: return 0;
  }
}

}  // namespace Game::Scripts::Game::Define
