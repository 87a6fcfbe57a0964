#include "framework/Manager/EventBase.h"

#include "framework/Utilities/Logger.h"
#include "framework/Utilities/StringExtension.h"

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
      // A text that is not valid UTF-8 is shown with replacement characters rather than failing.
      return nlohmann::json(*Text()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    default:
      return "null";
  }
}

EventBase::EventBase(std::string name, EventPayload data) : EventData(std::move(data)), name_(std::move(name)) {
  if (Utilities::StringExtension::IsNullOrWhiteSpace(name_)) Utilities::Logger::Error("eventEventName");
}

}  // namespace Framework::Manager
