/*
 * Keeps at most one wait for the defeat screen: Schedule kills the old one before it starts
 * another, and Cancel drops it.
 */
#include "battle/Views/DefeatScreenDelay.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::Game::UIViews {

DefeatScreenDelay& DefeatScreenDelay::Of(engine::Engine& engine) { return engine.GetOrAdd<DefeatScreenDelay>(); }

void DefeatScreenDelay::ShowNow() { Framework::Manager::ShowView(kGameFailedView); }

void DefeatScreenDelay::Schedule(float seconds) {
  wait_.Kill();
  wait_ = engine::tw::Delay(seconds, [this] {
    // The finished wait's handle is cleared before the screen opens.
    wait_ = {};
    ShowNow();
  });
}

void DefeatScreenDelay::Cancel() {
  wait_.Kill();
  wait_ = {};
}

}  // namespace Game::Scripts::Game::UIViews
