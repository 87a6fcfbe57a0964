#pragma once
// The battle views close themselves through the view manager, kept for their next showing.
#include <memory>
#include <string>

#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewEventArgs.h"

namespace Game::Scripts::Game::UIViews {

inline void CloseView(Framework::Manager::UIRootLayer layer, const std::string& view) {
  using namespace Framework::Manager;
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Framework::Events::Lobby_CloseDialog, std::make_shared<CloseViewEventArgs>(layer, view, false));
}

}  // namespace Game::Scripts::Game::UIViews
