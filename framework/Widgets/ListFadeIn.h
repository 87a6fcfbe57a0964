#pragma once
// The fade a page's list comes in with: from nearly clear to opaque after a short delay, through
// a canvas group found or added on the list once and kept by the caller.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace Framework::Widgets {

// Replaces `tween` with the fade of `target`'s group (kept in `group`); nothing without a target.
void FadeListIn(engine::GameObject* target, engine::Ref<engine::CanvasGroup>& group, engine::Tween& tween,
                float duration, float delay = 0.4f);

}  // namespace Framework::Widgets
