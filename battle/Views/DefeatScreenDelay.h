#pragma once
// The defeat screen of a level outside the main line opens 2.5 s of game time after the lead's
// death. The wait is the battle coordinator's to cancel: leaving the battle, a victory or a revive
// in the meantime must not open the screen over whatever shows then.
#include "engine/tween/Tween.h"
#include "framework/Manager/ViewKey.h"

namespace engine {
class Engine;
}

namespace Game::Scripts::Game::UIViews {

class DefeatScreenDelay {
 public:
  static constexpr float kDelaySeconds = 2.5f;
  static constexpr Framework::Manager::ViewKey kGameFailedView{"GameFailedView", "game",
                                                               Framework::Manager::UIRootLayer::Load};

  static DefeatScreenDelay& Of(engine::Engine& engine);

  // Opens the defeat screen after `seconds` of game time; a wait still running is replaced.
  void Schedule(float seconds = kDelaySeconds);
  // Opens it now; a running wait is dropped.
  static void ShowNow();
  // Drops a running wait; nothing opens.
  void Cancel();
  bool IsPending() const { return wait_.IsActive(); }

 private:
  engine::Tween wait_;
};

}  // namespace Game::Scripts::Game::UIViews
