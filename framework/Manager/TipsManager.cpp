#include "framework/Manager/TipsManager.h"

#include <memory>

#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SysTipsData.h"

namespace Framework::Manager {

void TipsManager::AddEvent() {
  // "ShowItemTips" -> OnShowItemTips and "HideTips" -> OnHideTips are registered here once the
  // item tip view exists.
}

void TipsManager::ShowSystemTips(const std::string& text) {
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Events::Lobby_SystemTips, std::make_shared<SysTipsData>("0", "4", text));
}

}  // namespace Framework::Manager
