#include "battle/Views/DefeatScreenDelay.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewEventArgs.h"

namespace Game::Scripts::Game::UIViews {

DefeatScreenDelay& DefeatScreenDelay::Of(engine::Engine& engine) { return engine.GetOrAdd<DefeatScreenDelay>(); }

void DefeatScreenDelay::ShowNow() {
  using Framework::Manager::ShowViewEventArgs;
  using Framework::Manager::UIRootLayer;
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->DispatchEvent(Framework::Events::Lobby_ShowGo,
                       std::make_shared<ShowViewEventArgs>(UIRootLayer::Load, kViewName, "game", ""));
}

void DefeatScreenDelay::Schedule(float seconds) {
  wait_.Kill();
  wait_ = engine::tw::Delay(seconds, [this] {
    wait_ = {};
    ShowNow();
  });
}

void DefeatScreenDelay::Cancel() {
  wait_.Kill();
  wait_ = {};
}

}  // namespace Game::Scripts::Game::UIViews
