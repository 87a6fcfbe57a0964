/*
 * Turns a view key into a request on the bus, so callers need no access to the view manager and
 * get no result back.
 */
#include "framework/Manager/ViewKey.h"

#include <memory>
#include <string>

#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewEventArgs.h"

namespace Framework::Manager {

void ShowView(const ViewKey& view, std::string_view parent) {
  // Without a bus the request is dropped silently. The key holds only string views, so its texts
  // are copied into strings the payload owns.
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Events::Lobby_ShowGo, std::make_shared<ShowViewEventArgs>(view.layer, std::string(view.name),
                                                                                 std::string(view.module),
                                                                                 std::string(parent)));
}

void CloseView(const ViewKey& view, bool dispose) {
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Events::Lobby_CloseDialog,
                       std::make_shared<CloseViewEventArgs>(view.layer, std::string(view.name), dispose));
}

}  // namespace Framework::Manager
