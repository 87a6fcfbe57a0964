#pragma once
// The broker through which views show short messages to the player.
#include <string>

#include "framework/Common/SingletonManager.h"

namespace Framework::Manager {

class TipsManager final : public Common::SingletonManager<TipsManager> {
 public:
  // Registers the broker's own bus listeners (the item tips join them later); once, at start-up.
  void AddEvent();
  // A floating system tip: dispatches "Lobby_SystemTips" with SysTipsData("0", "4", text).
  static void ShowSystemTips(const std::string& text);
};

}  // namespace Framework::Manager
