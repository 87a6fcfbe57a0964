#pragma once
// The value the bus hands to listeners: an event name and an optional payload.
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "framework/Manager/BaseEventArgs.h"

namespace Framework::Manager {

// A payload: a BaseEventArgs object, a text, a boxed number or nothing.
class EventPayload {
 public:
  EventPayload() = default;
  EventPayload(std::nullptr_t) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<BaseEventArgs, T>>>
  EventPayload(std::shared_ptr<T> args) {
    if (args) value_ = std::shared_ptr<const BaseEventArgs>(std::move(args));
  }
  EventPayload(int value) : value_(value) {}
  EventPayload(float value) : value_(value) {}
  EventPayload(std::string text) : value_(std::move(text)) {}
  EventPayload(const char* text) : value_(std::string(text ? text : "")) {}

  bool HasValue() const { return value_.index() != 0; }
  const BaseEventArgs* Args() const;
  template <class T>
  const T* As() const {
    return dynamic_cast<const T*>(Args());
  }
  const int* Int() const { return std::get_if<int>(&value_); }
  const float* Float() const { return std::get_if<float>(&value_); }
  const std::string* Text() const { return std::get_if<std::string>(&value_); }

  // JSON text: the args' fields, the number or text as JSON, "null" when empty.
  std::string ToJson() const;

 private:
  std::variant<std::monostate, std::shared_ptr<const BaseEventArgs>, int, float, std::string> value_;
};

class EventBase {
 public:
  // A blank name is logged as an error and kept as given.
  explicit EventBase(std::string name, EventPayload data = {});
  static EventBase CreateInstance(std::string name) { return EventBase(std::move(name)); }

  const std::string& EventName() const { return name_; }
  EventPayload EventData;

  std::string PayloadJson() const { return EventData.ToJson(); }

 private:
  std::string name_;
};

}  // namespace Framework::Manager
