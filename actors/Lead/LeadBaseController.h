#pragma once
// The lead's actor chain above the shared layers: its attack slots (LeadAttackHandler), its
// reaction to hits (LeadHurtHandler) and its per-frame control by joystick, rush, automatic battle
// and tapped skills (LeadBaseController).
#include <functional>
#include <string>

#include "actors/Lead/LeadAttackHandler.h"
#include "actors/Lead/LeadHurtHandler.h"
#include "engine/core/UpdateOrder.h"

namespace engine {
class AudioSource;
}
namespace Game::Scripts::Game::EventArgs {
class GameJoystickReadyEventArgs;
class LeadIsCanMovingEventArgs;
class ActiveUseSkillEventArgs;
class EnemyDeadCompleteEventArgs;
class PickupJackRewardEventArgs;
}  // namespace Game::Scripts::Game::EventArgs

namespace Framework::DataConfig {
class CsvTower;
}

namespace Game::Scripts::Game::Lead {

class LeadBaseController : public LeadHurtHandler {
 public:
  // After the animators have delivered the frame's clip events, as every actor.
  static constexpr int kUpdateOrder = engine::UpdateOrder::kFighters;
  // A rush lasts until its time exceeds this; the automatic battle then waits as long again.
  static constexpr float kRushTime = 0.1f;
  static constexpr float kRushDelay = 0.1f;
  // The one-frame step towards the target of a cast is taken within this window.
  static constexpr float kSkillMoveTime = 0.125f;

  using LeadHurtHandler::Init;
  void Init() override;
  void OnStart() override;
  void OnStop() override;
  void DeInit() override;
  void InitData() override;
  void PlayAnimationByName(const std::string& animationName, float clipLength) override;
  void StopRunAudio() override;
  void StartRunAudio() override;
  // The per-frame step, run by the lead manager once the unit is bound.
  void Updater();
  void Rebirth();

  void SkillHandler();
  void OnMove();
  void HandleAIByLead();
  // The automatic cast of the highest ready skill.
  void UseSkill();
  // A tapped cast: no cooldown or switch check (the battle screen offers only ready skills).
  void UseSkill(const SkillPtr& skill);
  void CdOverFormSkill(Scripts::Entity::WizardSkillEntity& skill);
  void PlayShakeAction(int ownerId, const engine::AnimationEvent& event);

  // Bullet spawners no clip or code of the battle calls (see LeadAttackHandler's launch points).
  // The current skill's projectile at `target` by its type: 1 tracking from LeftBullet, 2 a line
  // from Body, 3 around at the lead, 4 a fixed point from LeftBullet, with the skill's flying
  // effect and flight time; types 1 and 2 aim as far as the skill reaches towards the target.
  void GenerateBullet(engine::GameObject* target);
  // The talisman school's version for the clip of the current skill only: the same four kinds
  // with the skill's effect (not while the lead shows it), lasting as long as the effect; its
  // fixed point starts at the target.
  void GeneratorAttack(engine::GameObject* target, const std::string& clipName);
  // The point `distance` away from `position` on the ground plane at `angle` degrees, measured
  // from +x towards +z; the height is kept.
  static engine::Vector3 CalculationRadian(const engine::Vector3& position, float angle, float distance);

  // Bus handlers.
  void JoystickReady(const EventArgs::GameJoystickReadyEventArgs& e);
  void OnLeadIsCanMoving(const EventArgs::LeadIsCanMovingEventArgs& e);
  void OnActiveUseSkill(const EventArgs::ActiveUseSkillEventArgs& e);
  void OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs& e);
  void WalkOn(const Framework::DataConfig::CsvTower& row);
  void OnPickupEnemyJackReward(const EventArgs::PickupJackRewardEventArgs& e);

  void FixedUpdate() override;  // the rigid body never drifts: its velocity is zeroed every step
  void OnDisable() override;

  bool IsCanMoving = false;
  bool IsRushDelay = false;
  float RushDelayTime = 0;
  bool IsSkillMove() const { return _isSkillMove; }
  engine::AudioSource* RunSoundSource() const;

 protected:
  void TearDown() override;

 private:
  // One spawned projectile of `type` with the effect of `path`, flying `time` seconds (the
  // effect's own lifetime for kEffectsOwnTime).
  static constexpr float kEffectsOwnTime = -1.0f;
  void SpawnBullet(int type, const std::string& path, engine::GameObject* target, float time, bool fixedPointAtTarget);
  std::string _runPath;
  engine::Ref<engine::AudioSource> runSoundSource;
  bool _isSkillMove = false;
  bool _listening = false;
  std::function<void(Scripts::Entity::WizardSkillEntity&)> _previousCdOver;
  bool _cdBound = false;
};

}  // namespace Game::Scripts::Game::Lead
