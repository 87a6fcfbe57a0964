/*
 * Answers what an event payload holds, as a type, a readable name or JSON text, and builds events
 * named at run time. The type and JSON switches both follow the variant's index, so the case
 * numbers must match the order of its alternatives in the header.
 */
#include "framework/Manager/EventBase.h"

#include "engine/core/Object.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/StringExtension.h"

namespace Framework::Manager {

std::string PayloadTypeName(const std::type_info& type) {
  if (type == typeid(void)) return "none";
  if (type == typeid(int)) return "int";
  if (type == typeid(float)) return "float";
  if (type == typeid(std::string)) return "text";
  return engine::TypeNameOf(type);
}

const std::type_info& EventPayload::Type() const {
  switch (value_.index()) {
    case 1:
      // The type recorded at dispatch, not the object's dynamic one: a subclass sent through a key
      // of its base reports the base.
      return *argsType_;
    case 2:
      return typeid(int);
    case 3:
      return typeid(float);
    case 4:
      return typeid(std::string);
    default:
      return typeid(void);
  }
}

// Null for numbers, texts and an empty payload alike.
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

// The key name stays unset here, which makes EventName fall back to the owned copy.
EventBase::EventBase(std::string_view name, EventPayload data) : EventData(std::move(data)), ownName_(name) {
  if (Utilities::StringExtension::IsNullOrWhiteSpace(ownName_)) Utilities::Logger::Error("eventEventName");
}

}  // namespace Framework::Manager
