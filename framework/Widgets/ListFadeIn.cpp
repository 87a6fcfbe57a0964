/*
 * Puts a list's canvas group at nearly clear and starts a delayed tween that raises its alpha to
 * 1. The caller owns both the group reference and the tween, so a repeated call reuses the group
 * and replaces the running fade.
 */
#include "framework/Widgets/ListFadeIn.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace Framework::Widgets {

void FadeListIn(engine::GameObject* target, engine::Ref<engine::CanvasGroup>& group, engine::Tween& tween,
                float duration, float delay) {
  if (!target) return;
  auto* g = group.get();
  if (!g) g = target->GetComponent<engine::CanvasGroup>();
  if (!g) g = target->AddComponent<engine::CanvasGroup>();
  group = engine::Ref<engine::CanvasGroup>(g);
  g->alpha = 0.01f;
  tween.Kill();
  // The tween's callbacks hold a reference instead of the raw pointer: once the group is gone,
  // reads give 1 and writes are skipped.
  engine::Ref<engine::CanvasGroup> ref(g);
  tween = engine::tw::FadeTo([ref] { return ref.get() ? ref->alpha : 1.0f; },
                             [ref](float a) {
                               if (auto* c = ref.get()) c->alpha = a;
                             },
                             1.0f, duration)
              .SetDelay(delay)
              .SetTarget(target);
}

}  // namespace Framework::Widgets
