#pragma once
// The state record every actor carries and every battle manager reads, with the clip categories
// the actors compare against: above Free (8) is an attack clip, above Attack33 (16) a big skill.
namespace Game::Scripts::Game::Entity {

enum class WizardState { Birth = 0, Idle = 1, Moving = 2, Attacking = 3, Hitted = 4, Dead = 5, Free = 6 };

enum class AnimationNameState {
  Birth = 0, Idle = 1, Dead = 2, Run = 3, Rush = 4, Hitted = 5, Strike = 6, BeatBack = 7, Free = 8,
  Attack1 = 9, Attack2 = 10, Attack3 = 11, Attack11 = 12, Attack21 = 13, Attack31 = 14, Attack32 = 15,
  Attack33 = 16, Attack4 = 17, Attack5 = 18, Attack6 = 19, Attack7 = 20, Attack14 = 21, Attack15 = 22,
  Attack16 = 23, Attack17 = 24, Attack24 = 25, Attack25 = 26, Attack26 = 27, Attack27 = 28, Attack34 = 29,
  Attack35 = 30, Attack36 = 31, Attack37 = 32,
};

// An attack clip: the actor is attacking, the lead turns to its target, the attack camera may run.
constexpr bool IsAttackClip(AnimationNameState s) { return static_cast<int>(s) > static_cast<int>(AnimationNameState::Free); }
// A big-skill clip (Attack4 and later).
constexpr bool IsBigSkillClip(AnimationNameState s) {
  return static_cast<int>(s) > static_cast<int>(AnimationNameState::Attack33);
}

class WizardStateEntity {
 public:
  ::Game::Scripts::Game::Entity::WizardState WizardState = ::Game::Scripts::Game::Entity::WizardState::Birth;
  bool IsLive = true;  // false once the death clip "dead" has played
  AnimationNameState StateWizard = AnimationNameState::Birth;

  // What the enemy queries count as alive: live and strictly between Birth and Dead.
  bool IsAliveForQueries() const {
    using S = ::Game::Scripts::Game::Entity::WizardState;
    return IsLive && WizardState > S::Birth && WizardState < S::Dead;
  }
};

}  // namespace Game::Scripts::Game::Entity
