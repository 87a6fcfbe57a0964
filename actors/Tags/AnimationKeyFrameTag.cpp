/*
 * Turns animation clip events into calls on bound callbacks. Awake registers a handler for each
 * name in one table; when a message with that name arrives, the handler runs the matching Play
 * method, which passes the event and the owner id to its callback if one is set. Knows reads the
 * same table, so a name added there is both registered and recognised.
 */
#include "actors/Tags/AnimationKeyFrameTag.h"

#include <array>
#include <string_view>
#include <utility>

#include "data/DataConfig/DataManager.h"

namespace Game::Scripts::Game::Tags {

namespace {
using Handler = void (AnimationKeyFrameTag::*)(const engine::AnimationEvent&);
// Two handlers answer to a second name: "Attack" acts as "PlayAttack" and "Dead" as "PlayDead".
// The array size is fixed at 13 and must grow with a new entry.
constexpr std::array<std::pair<std::string_view, Handler>, 13> kHandlers{{
    {"PlayAudio", &AnimationKeyFrameTag::PlayAudio},
    {"PlayShake", &AnimationKeyFrameTag::PlayShake},
    {"PlayFixedPointVFX", &AnimationKeyFrameTag::PlayFixedPointVFX},
    {"PlayActionSkillVFX", &AnimationKeyFrameTag::PlayActionSkillVFX},
    {"PlaySelfVFX", &AnimationKeyFrameTag::PlaySelfVFX},
    {"PlayFlyVFX", &AnimationKeyFrameTag::PlayFlyVFX},
    {"PlayHitVFX", &AnimationKeyFrameTag::PlayHitVFX},
    {"PlayAttack", &AnimationKeyFrameTag::PlayAttack},
    {"Attack", &AnimationKeyFrameTag::PlayAttack},
    {"PlayFreeze", &AnimationKeyFrameTag::PlayFreeze},
    {"PlayDead", &AnimationKeyFrameTag::PlayDead},
    {"Dead", &AnimationKeyFrameTag::PlayDead},
    {"PlayComplete", &AnimationKeyFrameTag::PlayComplete},
}};
}  // namespace

void AnimationKeyFrameTag::SetOwnerId(int ownerId, int wizard) {
  // Cleared first so that no record of an earlier wizard remains when there is no data manager.
  CsvWizardConfig = nullptr;
  if (auto* data = Framework::DataConfig::DataManager::Instance()) CsvWizardConfig = data->GetWizardById(wizard);
  OwnerID = ownerId;
}

void AnimationKeyFrameTag::Awake() {
  for (const auto& [name, handler] : kHandlers) {
    // Two plain pointers (the table's entry, not the member pointer itself, which is wider):
    // small enough for the function's own buffer, so the copy made per delivered key frame
    // allocates nothing.
    RegisterMessage(std::string(name), [this, h = &handler](const engine::MessageArg& arg) {
      // A message without an event is ignored. `h` points into the constant table, which outlives
      // the registrations.
      if (arg.event) (this->**h)(*arg.event);
    });
  }
}

bool AnimationKeyFrameTag::Knows(const std::string& functionName) {
  for (const auto& entry : kHandlers)
    if (entry.first == functionName) return true;
  // Names must match exactly, including case.
  return false;
}

}  // namespace Game::Scripts::Game::Tags
