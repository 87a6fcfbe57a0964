#pragma once
// The bottom layers of every fighter's actor: the fields all layers share and their lifecycle
// (WizardBase), and the model's clips with their events and the clip-to-state mapping
// (WizardAnimation). Each layer of the chain derives from the one below and adds one concern; only
// the last class of a chain is attached to a model.
//
// Teardown: DeInit (or the model's destruction without it) clears every layer's listeners,
// effects and sounds first and destroys the model object last.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BodyMask.h"
#include "battle/Entity/WizardStateEntity.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/UpdateOrder.h"
#include "framework/Manager/MonoEventDispenser.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace Game::Scripts::Entity {
class WizardEntity;
class WizardSkillEntity;
}  // namespace Game::Scripts::Entity

namespace Game::Scripts::Game {

namespace Tags {
class AnimationKeyFrameTag;
class DissolveModelTag;
}  // namespace Tags

class WizardBase : public Framework::Manager::MonoEventDispenser {
 public:
  using WizardEntityPtr = std::shared_ptr<Scripts::Entity::WizardEntity>;
  using SkillPtr = std::shared_ptr<Scripts::Entity::WizardSkillEntity>;

  WizardBase();
  ~WizardBase() override;

  SkillPtr NowWizardSkillEntity;
  std::shared_ptr<Entity::WizardStateEntity> WizardStateEntity;
  engine::Ref<engine::Rigidbody> MRigidbody;
  engine::Ref<engine::GameObject> WizardGo;
  WizardEntityPtr Entity;
  engine::Ref<BodyMask> MBodyMask;
  engine::Ref<Tags::AnimationKeyFrameTag> KeyFrameTag;
  engine::Ref<Tags::DissolveModelTag> DissolveModelTag;
  std::string VFXPath;
  bool IsRun() const { return _isRun; }
  void SetIsRun(bool v) { _isRun = v; }

  virtual void Init(engine::GameObject* model);
  virtual void Init() {}
  virtual void OnStart() {}
  virtual void OnStop() { _isRun = false; }
  // Tears the actor down: every layer's own parts, then the model object. Runs once; the model's
  // destruction runs it too when nobody did.
  virtual void DeInit();
  virtual void InitData();

  void SetEntity(WizardEntityPtr entity);
  engine::GameObject* GetBonePoint(const std::string& name) const;
  BodyMask* Mask() const { return MBodyMask.get(); }
  // The unit's id, 0 without a unit: the clip events of other units are ignored by it.
  int OwnId() const;
  bool IsDeInited() const { return _deInited; }

  void OnDestroy() override;

 protected:
  // The layers' own teardown, top to bottom, before the model goes (see DeInit).
  virtual void TearDown() {}
  bool _isRun = false;

 private:
  std::shared_ptr<void> Lock;
  bool _deInited = false;
  bool _destroying = false;
};

class WizardAnimation : public WizardBase {
 public:
  struct AttackTimeModel {
    bool IsUsed = false;
    int Int = 0;
    float Float = 0;
    std::string String;
    std::string Function;
    float AttackTime = 0;
  };

  class AnimationClipModel {
   public:
    explicit AnimationClipModel(const engine::AnimationClip* clip);
    void Reset();
    float AnimationTimeDeadDissolve() const { return _deadDissolve; }
    float ClipLength = 0;
    int EventCount() const { return static_cast<int>(AttackTimeModels.size()); }
    std::vector<AttackTimeModel> AttackTimeModels;
    const engine::AnimationClip* AnimationClip() const { return _clip; }
    const std::string& AnimationName() const { return _name; }
    bool HasComplete() const { return _hasComplete; }
    bool Loops() const { return _clip && _clip->loop; }

   private:
    float _deadDissolve = 0;
    const engine::AnimationClip* _clip = nullptr;
    std::string _name;
    bool _hasComplete = false;
  };

  WizardAnimation();

  engine::Animator* MAnimation() const;
  void SetMAnimation(engine::Animator* animator);
  const std::map<std::string, AnimationClipModel, std::less<>>* AnimationClips() const {
    return _clips ? _clips.get() : nullptr;
  }
  const AnimationClipModel* CurrentAnimationClipModel() const { return _current; }
  const std::string& CurrentAnimationName() const { return _currentPlayingAnimationName; }
  float AnimationTimeDeadDissolve = 0;
  float AnimationTimeRemaining = 0;

  using WizardBase::Init;
  void Init() override;

  void AddAnimationClips(const std::vector<engine::AnimationClip>& clips);
  void PlayAnimation(const std::string& animationName, bool isRestart = false);
  void PlayDefaultAnimation();
  bool HasPlaying(const std::string& animationName) const;
  virtual void PlayAnimationByName(const std::string& /*animationName*/, float /*clipLength*/) {}
  virtual void PlayAnimationBeforeByName(const std::string& /*animationName*/) {}
  void SetAnimationTimeRemaining(float value) { AnimationTimeRemaining = value; }
  void UpdateAnimationSpeed(float value) { AnimationSpeed = value; }
  float GetAnimationSpeed() const { return AnimationSpeed; }

  // A clip that ends without a completion event would leave its fighter waiting forever (an
  // enemy whose "birth" never completes never turns live): at the end of such a clip the
  // completion is delivered as if the clip had carried it, with a warning.
  void LateUpdate() override;
  static constexpr int kUpdateOrder = engine::UpdateOrder::kFighters;

 protected:
  void TearDown() override;
  float AnimationSpeed = 1;

 private:
  engine::Ref<engine::Animator> _animator;
  std::unique_ptr<std::map<std::string, AnimationClipModel, std::less<>>> _clips;
  std::string _currentPlayingAnimationName;
  float _animationTimeComplete = 0;
  const AnimationClipModel* _current = nullptr;
  float _animationTimeHurt = 0;
  // The started clip waiting for its end, when it carries no completion event.
  const engine::AnimationClip* _awaitingEnd = nullptr;
  engine::AnimationEvent _syntheticComplete;
};

}  // namespace Game::Scripts::Game
