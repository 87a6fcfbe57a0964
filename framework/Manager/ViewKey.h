#pragma once
// A view as the view manager knows it: its name, the module whose folder holds its template
// ("assets/<module>/ui/<name>") and the layer it opens on. Each view declares its key once, in its
// own class; a view that a lower library must open uses the key that library declares. Views are
// opened and closed by key, so a name, its module and its layer cannot drift apart between the
// callers.
#include <string_view>

#include "framework/Manager/UIRootLayer.h"

namespace Framework::Manager {

struct ViewKey {
  std::string_view name;
  std::string_view module;
  UIRootLayer layer = UIRootLayer::Content;

  constexpr bool operator==(const ViewKey&) const = default;
};

// Asks the view manager to show the view ("Lobby_ShowGo"); `parent` names a view to place it under
// (carried in the request, not used).
void ShowView(const ViewKey& view, std::string_view parent = {});
// Asks the view manager to hide the view ("Lobby_CloseDialog"), destroying it when `dispose`.
void CloseView(const ViewKey& view, bool dispose = false);

}  // namespace Framework::Manager
