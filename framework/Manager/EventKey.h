#pragma once
// A typed event key: the event's name on the bus and the type of its payload. Each library
// declares its keys once (framework/Events.h, data/Events.h, ...); listening and dispatching
// through a key are checked by the compiler, while the bus still queues and delivers by name.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/Manager/BaseEventArgs.h"

namespace Framework::Manager {

// What an event may carry: nothing (void), a BaseEventArgs object, a boxed int or float, a text.
template <class P>
concept EventPayloadType = std::is_void_v<P> || std::same_as<P, int> || std::same_as<P, float> ||
                           std::same_as<P, std::string> ||
                           (std::derived_from<P, BaseEventArgs> && !std::is_const_v<P> && !std::is_volatile_v<P>);

template <EventPayloadType P>
class EventKey {
 public:
  using Payload = P;

  // Keys are made at compile time from a literal name; a blank name does not compile.
  consteval explicit EventKey(const char* name) : name_(name) {
    if (IsBlank(name_)) throw "an event key needs a name";
  }
  // Another payload kind under the name of an existing key (one event that carries two kinds).
  template <class Q>
  consteval explicit EventKey(const EventKey<Q>& sameName) : name_(sameName.Name()) {}

  constexpr std::string_view Name() const { return name_; }

 private:
  static constexpr bool IsBlank(std::string_view s) {
    for (char c : s)
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    return true;
  }
  std::string_view name_;
};

namespace detail {

template <class P>
inline constexpr bool kIsScalarPayload = std::same_as<P, int> || std::same_as<P, float>;

// Whether `A` is accepted as the payload of a key of P when dispatching. Numbers must be of
// exactly the key's type (no silent int/float conversions); a text key takes anything that reads
// as a text; an object key takes the object (or a subclass) by value or by shared pointer.
template <class P, class A>
constexpr bool IsDispatchArg() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_void_v<P>) {
    return false;
  } else if constexpr (kIsScalarPayload<P>) {
    return std::same_as<D, P>;
  } else if constexpr (std::same_as<P, std::string>) {
    return !std::is_arithmetic_v<D> && !std::is_null_pointer_v<D> && std::convertible_to<A, std::string_view>;
  } else {
    return !std::is_null_pointer_v<D> && (std::derived_from<D, P> || std::convertible_to<A, std::shared_ptr<const P>>);
  }
}

}  // namespace detail

// A dispatch through a key of P with these arguments: none for a void key, else one payload.
template <class P, class... A>
concept DispatchArgsFor = (std::is_void_v<P> && sizeof...(A) == 0) ||
                          (sizeof...(A) == 1 && (detail::IsDispatchArg<P, A>() && ...));

}  // namespace Framework::Manager
