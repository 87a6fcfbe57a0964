#pragma once
// The value the bus hands to listeners: an event name and an optional payload.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

#include "framework/Manager/BaseEventArgs.h"
#include "framework/Manager/EventKey.h"

namespace Framework::Manager {

// The readable name of a payload type: "none", "int", "float", "text" or the payload class.
std::string PayloadTypeName(const std::type_info& type);

// A payload: a BaseEventArgs object, a text, a boxed number or nothing. It carries its type as
// dispatched, so a typed listener receives it by a static cast once the types compare equal.
class EventPayload {
 public:
  EventPayload() = default;
  EventPayload(std::nullptr_t) {}
  // An object payload of the pointer's static type T; a null pointer is no payload.
  template <class T>
    requires std::derived_from<T, BaseEventArgs>
  EventPayload(std::shared_ptr<T> args) {
    if (args) {
      value_ = std::shared_ptr<const BaseEventArgs>(std::move(args));
      argsType_ = &typeid(std::remove_cv_t<T>);
    }
  }
  EventPayload(int value) : value_(value) {}
  EventPayload(float value) : value_(value) {}
  EventPayload(std::string text) : value_(std::move(text)) {}
  EventPayload(const char* text) : value_(std::string(text ? text : "")) {}

  // An object payload typed as P (the key's type), whatever subclass of P the object is.
  template <class P>
    requires std::derived_from<P, BaseEventArgs>
  static EventPayload Of(std::shared_ptr<const P> args) {
    EventPayload p;
    if (args) {
      p.value_ = std::shared_ptr<const BaseEventArgs>(std::move(args));
      p.argsType_ = &typeid(P);
    }
    return p;
  }
  // The payload of a dispatch through a key of P, typed as P: nothing for a void key, an object
  // (by value or shared pointer), a number or a text otherwise.
  template <class P>
    requires std::is_void_v<P>
  static EventPayload For() {
    return {};
  }
  template <class P, class A>
    requires DispatchArgsFor<P, A>
  static EventPayload For(A&& payload) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::derived_from<P, BaseEventArgs>) {
      if constexpr (std::derived_from<D, P>)
        return Of<P>(std::make_shared<const D>(std::forward<A>(payload)));
      else
        return Of<P>(std::shared_ptr<const P>(std::forward<A>(payload)));
    } else {
      return EventPayload(P(std::forward<A>(payload)));
    }
  }

  bool HasValue() const { return value_.index() != 0; }
  // typeid(void) when empty, typeid(std::string) for a text.
  const std::type_info& Type() const;
  std::string TypeName() const { return PayloadTypeName(Type()); }
  template <class P>
  bool Holds() const {
    return Type() == typeid(P);
  }
  // The payload when it is exactly of type P (as dispatched), else null.
  template <class P>
  const P* As() const {
    return Holds<P>() ? &Get<P>() : nullptr;
  }
  // The payload as P; only once Holds<P>() is known.
  template <class P>
  const P& Get() const {
    if constexpr (std::derived_from<P, BaseEventArgs>)
      return *static_cast<const P*>(std::get<1>(value_).get());
    else
      return std::get<P>(value_);
  }

  const BaseEventArgs* Args() const;
  const int* Int() const { return std::get_if<int>(&value_); }
  const float* Float() const { return std::get_if<float>(&value_); }
  const std::string* Text() const { return std::get_if<std::string>(&value_); }

  // JSON text: the args' fields, the number or text as JSON, "null" when empty.
  std::string ToJson() const;

 private:
  std::variant<std::monostate, std::shared_ptr<const BaseEventArgs>, int, float, std::string> value_;
  const std::type_info* argsType_ = nullptr;  // set with an object payload
};

// Hashes event names by view, so tables keyed by name are searched with a key's name uncopied.
struct EventNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

class EventBase {
 public:
  // A name made at run time. A blank name is logged as an error and kept as given.
  explicit EventBase(std::string_view name, EventPayload data = {});
  // Through a key, with the key's payload (see EventPayload::For). The name is kept as a view of
  // the key's literal, and the payload is built in place: no copy of either is made.
  template <class P, class... A>
    requires DispatchArgsFor<P, A...>
  explicit EventBase(const EventKey<P>& key, A&&... payload)
      : EventData(EventPayload::For<P>(std::forward<A>(payload)...)), keyName_(key.Name()) {}
  static EventBase CreateInstance(std::string_view name) { return EventBase(name); }

  std::string_view EventName() const { return keyName_.data() ? keyName_ : std::string_view(ownName_); }
  EventPayload EventData;

  std::string PayloadJson() const { return EventData.ToJson(); }

 private:
  std::string ownName_;       // a run-time name
  std::string_view keyName_;  // a key's name; lives as long as the program
};

}  // namespace Framework::Manager
