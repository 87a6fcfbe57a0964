#pragma once
// Base of every event payload. ToString gives the payload's public fields as JSON text; each
// payload class lists its fields in ToJson, in declaration order.
#include <nlohmann/json.hpp>
#include <string>

namespace Framework::Manager {

class BaseEventArgs {
 public:
  virtual ~BaseEventArgs() = default;
  virtual nlohmann::ordered_json ToJson() const { return nlohmann::ordered_json::object(); }
  std::string ToString() const { return ToJson().dump(); }
};

}  // namespace Framework::Manager
