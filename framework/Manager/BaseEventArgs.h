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
  // Text that is not valid UTF-8 is shown with replacement characters rather than failing.
  std::string ToString() const { return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace); }
};

}  // namespace Framework::Manager
