#pragma once
// The bus calls the economy's views make: opening and closing a view of the Load layer.
#include <memory>
#include <string>

#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewEventArgs.h"

namespace Game::Scripts::Economy {

inline void ShowLoadView(const std::string& view) {
  using namespace Framework::Manager;
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Framework::Events::Lobby_ShowGo, std::make_shared<ShowViewEventArgs>(UIRootLayer::Load, view, "main", ""));
}

inline void CloseLoadView(const std::string& view) {
  using namespace Framework::Manager;
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Framework::Events::Lobby_CloseDialog, std::make_shared<CloseViewEventArgs>(UIRootLayer::Load, view, false));
}

}  // namespace Game::Scripts::Economy
