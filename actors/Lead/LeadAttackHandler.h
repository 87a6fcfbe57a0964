#pragma once
// The lead's attack layer: the five attack-slot receivers that answer the clip events of their own
// clip (effects and hit bursts of the skill bound to the slot), the attack target, and the end of a
// cast that lets the automatic battle go on.
//
// Each slot is bound to the unit's skill whose `actionSkill` names the slot's clip, not to a skill
// by position: a new player has fewer skills than slots, and a locked slot would otherwise shift
// every later clip onto the wrong skill.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/Wizard/WizardMove.h"

namespace Game::Scripts::Game::Tags {
class ActionVFXTag;
}
namespace Game::Scripts::Game::Enemy {
class EnemyBaseController;
}

namespace Game::Scripts::Game::Lead::AttackTypeHandler {
class BaseAttackHandler;
class SingleAttackHandler;
class LinearAttackHandler;
class AroundAttackHandler;
class ScopeAttackHandler;
class FanAttackHandler;
class SelfAttackHandler;
class AroundContinuityAttackHandler;
class ScopeContinuityAttackHandler;
}  // namespace Game::Scripts::Game::Lead::AttackTypeHandler

namespace Game::Scripts::Game::Lead {

class BaseLeadAttackHandler : public engine::Component {
 public:
  using SkillPtr = std::shared_ptr<Scripts::Entity::WizardSkillEntity>;

  engine::Ref<BodyMask> MBodyMask;
  std::map<std::string, engine::Ref<Tags::ActionVFXTag>, std::less<>> VFXTags;
  engine::Ref<Game::WizardBase> WizardBase;
  SkillPtr SkillEntity;

  // The clip whose events this receiver answers.
  virtual const char* ClipName() const = 0;

  void Awake() override;
  void OnDestroy() override;

  void SetWizardBase(Game::WizardBase* wizardBase) { WizardBase = engine::Ref<Game::WizardBase>(wizardBase); }
  void SetSkill(SkillPtr skill) { SkillEntity = std::move(skill); }

  // The clip events, by the name the clips call them.
  void PlayActionSkill(const engine::AnimationEvent& e);
  void PlayAttackBoom(const engine::AnimationEvent& e);
  void PlaySelfVFX(const engine::AnimationEvent& e);
  void PlayAudio(const engine::AnimationEvent& e);
  void PlayComplete(const engine::AnimationEvent& e);
  void ResetVFX();

  void PlayActionSkillHandler(const std::string& parameter);
  void PlaySelfVFXHandler(const std::string& parameter);
  void PlayAttackBoomHandler(const std::string& parameter);

 private:
  bool IsOwnClip(const engine::AnimationEvent& e) const;
  void Keep(const std::string& path, Tags::ActionVFXTag* tag);

  std::vector<Enemy::EnemyBaseController*> hit_;  // the last strike's targets, kept for its capacity
  std::string path_;                              // the last effect's path, kept for its capacity
};

class Attack1Handler final : public BaseLeadAttackHandler {
 public:
  const char* ClipName() const override { return "attack1"; }
};
class Attack4Handler final : public BaseLeadAttackHandler {
 public:
  const char* ClipName() const override { return "attack4"; }
};
class Attack5Handler final : public BaseLeadAttackHandler {
 public:
  const char* ClipName() const override { return "attack5"; }
};
class Attack6Handler final : public BaseLeadAttackHandler {
 public:
  const char* ClipName() const override { return "attack6"; }
};
class Attack7Handler final : public BaseLeadAttackHandler {
 public:
  const char* ClipName() const override { return "attack7"; }
};

class LeadAttackHandler : public WizardMove {
 public:
  // Where the lead looks for enemies: the enemy manager unless a test or a scene sets its own.
  struct Targets {
    std::function<int()> liveCount;
    std::function<engine::GameObject*(const engine::Vector3&)> nearest;
  };

  using WizardMove::Init;
  void Init() override;
  void DeInit() override;
  void InitData() override;
  void PlayAnimationByName(const std::string& animationName, float clipLength) override;
  // The nearest attackable enemy, else the lead's own aim point; null when neither exists.
  virtual engine::GameObject* GetAttackTarget();
  engine::GameObject* FindAttackTarget();
  // With automatic battle on: the current skill becomes the highest ready one.
  virtual void Scan();
  // One frame of the running continuity shapes.
  void AttackUpdate();
  // The typed shapes, made once with the lead as their source; the continuity ones tick each frame.
  void AddAttackType();
  void RemoveAttackType();
  void StopAttack() { RemoveAttackType(); }
  void ResetVFX();
  void PlayCompleteAction(int ownerId, const engine::AnimationEvent& event);

  // ---- launch points the lead carries without binding them ----
  // The lead's clips strike through the bursts of its attack slots; its attack, flying-effect and
  // fixed-point key frames are not bound to these, so they run only when called directly. Each
  // answers only the lead's own events.
  //
  // The attack key frame: the current skill's typed shape, started at the target.
  void PlayAttackAction(int ownerId, const engine::AnimationEvent& event);
  // The fixed-point key frame: the skill's effect as a fixed-point projectile at the target.
  void PlayFixedPointVFXAction(int ownerId, const engine::AnimationEvent& event);
  // The flying-effect key frame: AttackEffectFly at the target with the event's integer.
  void PlayFlyVFXAction(int ownerId, const engine::AnimationEvent& event);
  // Sets `skill` on the typed shape of its type and starts it; other types do nothing. A skill
  // row without the shape values its shape reads is logged and strikes nothing.
  void StartAttack(engine::GameObject* target, const SkillPtr& skill);
  // The current skill's projectiles from LeftBullet: `bulletCount` > 0 a fan of that many
  // around-line bullets over the skill's arc, otherwise one by its type (10 around-line and any
  // other type but 1 a line towards DirectionPoint as far as the skill reaches; 1 a bullet that
  // tracks the target's body).
  void AttackEffectFly(engine::GameObject* target, int bulletCount);

  // The count of live attackable enemies.
  int LiveEnemyCount() const;
  void SetTargets(Targets targets) { _targets = std::move(targets); }

  // The receiver of a slot's clip ("attack1", "attack4" to "attack7"); null for another name.
  BaseLeadAttackHandler* SlotHandler(std::string_view clipName) const;

  engine::Ref<engine::GameObject> AttackTarget;
  engine::Vector3 DirectionPoint{0.0f};

 protected:
  void TearDown() override;
  static bool AutoMakeOn();
  // A bullet of kind B on an effect of `path` from the effect pool, at `start` with no rotation,
  // its skill and source set and listed with the lead's projectiles (and, with `keep`, with its
  // pooled effects); null, with the warning of a missing effect, when the pool has none.
  template <class B>
  B* TakeBullet(const std::string& path, const engine::Vector3& start, const SkillPtr& skill, bool keep);
  // The position of an attachment point of the lead, else of its model; `point` may be null.
  engine::Vector3 PointOr(const engine::GameObject* point) const;
  // Where a straight shot from `start` ends: as far as `skill` reaches, towards `aim`, level.
  engine::Vector3 ShotEnd(const engine::Vector3& start, const engine::Vector3& aim, const SkillPtr& skill) const;

 private:
  template <class H>
  void BindSlot(engine::Ref<H>& slot, engine::GameObject* holder);
  engine::Ref<Attack1Handler> _attack1Handler;
  engine::Ref<Attack4Handler> _attack4Handler;
  engine::Ref<Attack5Handler> _attack5Handler;
  engine::Ref<Attack6Handler> _attack6Handler;
  engine::Ref<Attack7Handler> _attack7Handler;
  Targets _targets;
  struct TypedHandlers {
    TypedHandlers();
    ~TypedHandlers();
    TypedHandlers& operator=(TypedHandlers&&) noexcept;
    void ForEach(const std::function<void(AttackTypeHandler::BaseAttackHandler&)>& fn);
    std::unique_ptr<AttackTypeHandler::SingleAttackHandler> single;
    std::unique_ptr<AttackTypeHandler::LinearAttackHandler> linear;
    std::unique_ptr<AttackTypeHandler::AroundAttackHandler> around;
    std::unique_ptr<AttackTypeHandler::ScopeAttackHandler> scope;
    std::unique_ptr<AttackTypeHandler::FanAttackHandler> fan;
    std::unique_ptr<AttackTypeHandler::SelfAttackHandler> self;
    std::unique_ptr<AttackTypeHandler::AroundContinuityAttackHandler> aroundContinuity;
    std::unique_ptr<AttackTypeHandler::ScopeContinuityAttackHandler> scopeContinuity;
  } _typedHandlers;
};

}  // namespace Game::Scripts::Game::Lead
