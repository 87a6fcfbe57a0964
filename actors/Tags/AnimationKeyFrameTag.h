#pragma once
// The receiver of a model's clip events, on the animator's object: each event, by its function
// name, goes with the owner's unit id to the callback a layer of the actor has bound.
#include <functional>
#include <string>

#include "engine/assets/AnimationClip.h"
#include "engine/core/Component.h"

namespace Framework::DataConfig {
class CsvWizard;
}

namespace Game::Scripts::Game::Tags {

class AnimationKeyFrameTag : public engine::Component {
 public:
  using Action = std::function<void(int ownerId, const engine::AnimationEvent& event)>;

  Action PlayFixedPointVFXAction;
  Action PlayAttackAction;
  Action PlayFlyVFXAction;
  Action PlayHitVFXAction;
  Action PlayFreezeAction;
  Action PlayShakeAction;
  Action PlayDeadAction;
  int OwnerID = 0;
  const Framework::DataConfig::CsvWizard* CsvWizardConfig = nullptr;
  Action ActionSkillVFX;
  Action PlayCompleteAction;
  Action PlaySelfVFXAction;
  Action PlayAudioAction;

  void SetOwnerId(int ownerId, int wizard);

  void PlayAudio(const engine::AnimationEvent& e) { Fire(PlayAudioAction, e); }
  void PlayShake(const engine::AnimationEvent& e) { Fire(PlayShakeAction, e); }
  void PlayFixedPointVFX(const engine::AnimationEvent& e) { Fire(PlayFixedPointVFXAction, e); }
  void PlayActionSkillVFX(const engine::AnimationEvent& e) { Fire(ActionSkillVFX, e); }
  void PlaySelfVFX(const engine::AnimationEvent& e) { Fire(PlaySelfVFXAction, e); }
  void PlayFlyVFX(const engine::AnimationEvent& e) { Fire(PlayFlyVFXAction, e); }
  void PlayHitVFX(const engine::AnimationEvent& e) { Fire(PlayHitVFXAction, e); }
  void PlayAttack(const engine::AnimationEvent& e) { Fire(PlayAttackAction, e); }
  void PlayFreeze(const engine::AnimationEvent& e) { Fire(PlayFreezeAction, e); }
  void PlayDead(const engine::AnimationEvent& e) { Fire(PlayDeadAction, e); }
  void PlayComplete(const engine::AnimationEvent& e) { Fire(PlayCompleteAction, e); }

  // Registers the thirteen function names with the object's message dispatch.
  void Awake() override;

  // The clip events this receiver answers to.
  static bool Knows(const std::string& functionName);

 private:
  void Fire(const Action& action, const engine::AnimationEvent& e) {
    if (action) action(OwnerID, e);
  }
};

}  // namespace Game::Scripts::Game::Tags
