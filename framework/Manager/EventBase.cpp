#include "framework/Manager/EventBase.h"

#include <algorithm>
#include <cctype>

#include "framework/Utilities/Logger.h"

namespace Framework::Manager {

const BaseEventArgs* EventPayload::Args() const {
  auto* p = std::get_if<std::shared_ptr<const BaseEventArgs>>(&value_);
  return p ? p->get() : nullptr;
}

std::string EventPayload::ToJson() const {
  switch (value_.index()) {
    case 1:
      return Args() ? Args()->ToString() : "null";
    case 2:
      return nlohmann::json(*Int()).dump();
    case 3:
      return nlohmann::json(*Float()).dump();
    case 4:
      return nlohmann::json(*Text()).dump();
    default:
      return "null";
  }
}

EventBase::EventBase(std::string name, EventPayload data) : EventData(std::move(data)), name_(std::move(name)) {
  bool blank = std::all_of(name_.begin(), name_.end(), [](unsigned char c) { return std::isspace(c) != 0; });
  if (blank) Utilities::Logger::Error("eventEventName");
}

}  // namespace Framework::Manager
