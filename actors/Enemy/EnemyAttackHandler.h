#pragma once
// The enemy's skill layer: its identity (kind, spawn code, skills, birth point), the ground
// warning laid before a skill fires, the clips' key frames of attack, projectile, death and
// completion, and the six hit-shape handlers that judge whether a blow reaches the lead.
#include <memory>
#include <string>
#include <vector>

#include "actors/Enemy/AttackTypeHandler/EnemyAttackTypeHandlers.h"
#include "actors/Wizard/WizardMove.h"

namespace Game::Scripts::Game::Tags {
class WarningTipTag;
}

namespace Game::Scripts::Game::Enemy {

class EnemyAttackHandler : public WizardMove {
 public:
  // The six marker paths of the warnings, ordinary and boss sets.
  static constexpr const char* kWarningFan = "assets/game/vfx/fx_13_yindaoxian_fan";
  static constexpr const char* kWarningAround = "assets/game/vfx/fx_13_yindaoxian_around";
  static constexpr const char* kWarningLine = "assets/game/vfx/fx_13_yindaoxian_line";
  static constexpr const char* kBossWarningFan = "assets/game/vfx/fx_13_boss_yindaoxian_fan";
  static constexpr const char* kBossWarningAround = "assets/game/vfx/fx_13_boss_yindaoxian_around";
  static constexpr const char* kBossWarningLine = "assets/game/vfx/fx_13_boss_yindaoxian_line";

  EnemyAttackHandler();
  ~EnemyAttackHandler() override;

  using WizardMove::Init;
  void Init() override;
  void DeInit() override;
  virtual void Scan();
  virtual void UpdateWarningProgress(float current, float total);
  void SetIDAndNumber(int id, int number, const std::vector<int>& skillList);

  // Lays the ground warning of the current skill (its clip `animationName`).
  void PlayAnimationByNameForWarning(const std::string& animationName);
  engine::GameObject* GenerateVFXWarning(const std::string& path, const engine::Vector3& position,
                                         const engine::Quaternion& rotation, bool isLine, bool isAround, bool isPoint);
  void RemoveWarningArea();
  // Arms (or for single and self shapes runs) the shape of `skill`.
  void StartAttack(const SkillPtr& skill, float length);
  // One frame of the delayed judges: around, fan, line, scope.
  void AttackUpdate();
  void RemoveAttackType();
  void AttackEffectFly();
  // A scope projectile has landed: its impact effect, then the scope judge.
  void OnComplete(const SkillPtr& skill, Bullet::Bullet* bullet);

  // Key frames of the enemy's clips.
  void PlayAttackAction(int ownerId, const engine::AnimationEvent& event);
  void PlayFlyVFXAction(int ownerId, const engine::AnimationEvent& event);
  void PlayFixedPointVFXAction(int ownerId, const engine::AnimationEvent& event);
  void PlayDeadAction(int ownerId, const engine::AnimationEvent& event);
  void PlayCompleteAction(int ownerId, const engine::AnimationEvent& event);

  // An enemy born while the battle's enemies are stopped stands when its birth ends, until the
  // enemies are started again.
  void HoldAfterBirth(bool hold) { _holdAfterBirth = hold; }

  bool IsBossOrElite() const;
  Tags::WarningTipTag* CurrentWarningTip() const;
  AttackTypeHandler::SingleAttackHandler& SingleHandler() { return *_singleAttackHandler; }
  AttackTypeHandler::AroundAttackHandler& AroundHandler() { return *_aroundAttackHandler; }
  AttackTypeHandler::FanAttackHandler& FanHandler() { return *_fanAttackHandler; }
  AttackTypeHandler::LinearAttackHandler& LinearHandler() { return *_linearAttackHandler; }
  AttackTypeHandler::ScopeAttackHandler& ScopeHandler() { return *_scopeAttackHandler; }
  AttackTypeHandler::SelfAttackHandler& SelfHandler() { return *_selfAttackHandler; }

  std::vector<int> SkillList;
  int Id = 0;
  int Number = 0;
  engine::Vector3 BirthPosition{0.0f};
  bool IsShowWarning = false;
  engine::Vector3 DirectionPoint{0.0f};

 protected:
  void TearDown() override;
  void AddAttackType();

 private:
  bool _holdAfterBirth = false;
  engine::Ref<Tags::WarningTipTag> _warningTipTag;
  std::unique_ptr<AttackTypeHandler::SingleAttackHandler> _singleAttackHandler;
  std::unique_ptr<AttackTypeHandler::AroundAttackHandler> _aroundAttackHandler;
  std::unique_ptr<AttackTypeHandler::FanAttackHandler> _fanAttackHandler;
  std::unique_ptr<AttackTypeHandler::LinearAttackHandler> _linearAttackHandler;
  std::unique_ptr<AttackTypeHandler::ScopeAttackHandler> _scopeAttackHandler;
  std::unique_ptr<AttackTypeHandler::SelfAttackHandler> _selfAttackHandler;
};

}  // namespace Game::Scripts::Game::Enemy
