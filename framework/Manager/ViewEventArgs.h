/*
 * Read-only requests to open or close a view, sent over the bus. The sender sets every field in
 * the constructor, the const members keep listeners from changing a payload they share, and ToJson
 * renders the same values as ordered JSON. Both name the view by its UIName; the close request
 * adds whether to dispose of it.
 */
#pragma once
// Payloads of "Lobby_ShowGo" and "Lobby_CloseDialog".
#include <string>

#include "framework/Manager/BaseEventArgs.h"
#include "framework/Manager/UIRootLayer.h"

namespace Framework::Manager {

class ShowViewEventArgs : public BaseEventArgs {
 public:
  ShowViewEventArgs(UIRootLayer layer, std::string uiName, std::string moduleName, std::string parentUIName)
      : Layer(layer), UIName(std::move(uiName)), ParentUIName(std::move(parentUIName)), ModuleName(std::move(moduleName)) {}
  const UIRootLayer Layer;
  const std::string UIName;
  const std::string ParentUIName;  // carried; not used
  const std::string ModuleName;
  nlohmann::ordered_json ToJson() const override {
    // The layer is written as its number, so a request for the Root layer gives "Layer": 3.
    return {{"Layer", static_cast<int>(Layer)}, {"UIName", UIName}, {"ParentUIName", ParentUIName}, {"ModuleName", ModuleName}};
  }
};

class CloseViewEventArgs : public BaseEventArgs {
 public:
  CloseViewEventArgs(UIRootLayer layer, std::string uiName, bool isDispose)
      : IsDispose(isDispose), Layer(layer), UIName(std::move(uiName)) {}
  const bool IsDispose;
  const UIRootLayer Layer;  // carried; not read
  const std::string UIName;
  bool GetIsDispose() const { return IsDispose; }
  const std::string& GetUIName() const { return UIName; }
  nlohmann::ordered_json ToJson() const override {
    return {{"IsDispose", IsDispose}, {"Layer", static_cast<int>(Layer)}, {"UIName", UIName}};
  }
};

}  // namespace Framework::Manager
