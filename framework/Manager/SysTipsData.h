#pragma once
// Payload of "Lobby_SystemTips": one floating line of text.
#include <string>

#include "framework/Manager/BaseEventArgs.h"

namespace Framework::Manager {

class SysTipsData : public BaseEventArgs {
 public:
  SysTipsData(std::string key, std::string pos, std::string value)
      : tipsKey(std::move(key)), tipsPos(std::move(pos)), tipsValue(std::move(value)) {}
  std::string tipsKey;    // not read
  std::string tipsPos;    // "4": 550 above the Load container, "5": 400 right and 300 below, else at it
  std::string tipsValue;  // the text shown
  nlohmann::ordered_json ToJson() const override { return {{"tipsKey", tipsKey}, {"tipsPos", tipsPos}, {"tipsValue", tipsValue}}; }
};

}  // namespace Framework::Manager
