#pragma once
// A bus callback bound to an owner. The owner is an engine object or a ListenerOwner; the bus
// drops the callback once the owner has gone. Two callbacks are the same listener when they have
// the same owner (by identity, not by name) and the same method.
//
// A callback bound through a key takes the key's payload and records its type; it is called only
// with events whose payload is of that type. A callback bound by name takes the whole event.
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Lifetime.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/EventKey.h"

namespace Framework::Manager {

namespace detail {

template <class Method>
struct ListenerMethodTraits : std::false_type {};
template <class M>
struct ListenerMethodTraits<void (M::*)()> : std::true_type {
  using Class = M;
  using Params = std::tuple<>;
};
template <class M, class Arg>
struct ListenerMethodTraits<void (M::*)(Arg)> : std::true_type {
  using Class = M;
  using Params = std::tuple<Arg>;
};

// The parameter list a listener of a key of P declares: nothing for a void key, `const P&`
// otherwise, or a number by value.
template <class P, class Params>
constexpr bool IsListenerParams() {
  if constexpr (std::is_void_v<P>)
    return std::same_as<Params, std::tuple<>>;
  else if constexpr (kIsScalarPayload<P>)
    return std::same_as<Params, std::tuple<const P&>> || std::same_as<Params, std::tuple<P>>;
  else
    return std::same_as<Params, std::tuple<const P&>>;
}

template <class P, class T, class Method>
constexpr bool IsListenerMethod() {
  using Traits = ListenerMethodTraits<Method>;
  if constexpr (!Traits::value)
    return false;
  else
    return std::convertible_to<T*, typename Traits::Class*> && IsListenerParams<P, typename Traits::Params>();
}

}  // namespace detail

// A member function of T that can listen to a key of P.
template <class P, class T, class Method>
concept ListenerMethodFor = detail::IsListenerMethod<P, T, Method>();

// A function that can listen to a key of P: called with nothing for a void key, else with the payload.
template <class P, class F>
concept ListenerFunctionFor = (std::is_void_v<P> && std::invocable<F&>) || (!std::is_void_v<P> && std::invocable<F&, const P&>);

class EventCallback {
 public:
  using Fn = std::function<void(const EventBase&)>;

  EventCallback() = default;
  EventCallback(std::nullptr_t) {}

  // By name: a member function of the owner taking the whole event.
  template <class T, class M>
  static EventCallback Bind(T* target, void (M::*method)(const EventBase&)) {
    EventCallback cb;
    if (!target || !method) return cb;
    cb.Own(target);
    cb.method_ = MethodKey(method);
    cb.fn_ = std::make_shared<const Fn>([target, method](const EventBase& e) { (target->*method)(e); });
    return cb;
  }
  // Through a key: a member function of the owner taking the key's payload (or nothing).
  template <class P, class T, class Method>
    requires ListenerMethodFor<P, T, Method>
  static EventCallback Bind(const EventKey<P>&, T* target, Method method) {
    EventCallback cb;
    if (!target || !method) return cb;
    cb.Own(target);
    cb.method_ = MethodKey(method);
    cb.expects_ = &typeid(P);
    cb.fn_ = std::make_shared<const Fn>([target, method](const EventBase& e) {
      if constexpr (std::is_void_v<P>)
        (target->*method)();
      else
        (target->*method)(e.EventData.Get<P>());
    });
    return cb;
  }
  // By name: any function owned by `owner`; `method` names it, so the same pair can be removed later.
  template <class Owner>
  static EventCallback Make(const Owner* owner, std::string method, Fn fn) {
    EventCallback cb;
    if (!owner || !fn) return cb;
    cb.Own(owner);
    cb.method_ = std::move(method);
    cb.fn_ = std::make_shared<const Fn>(std::move(fn));
    return cb;
  }
  // Through a key: any function owned by `owner` taking the key's payload (or nothing).
  template <class P, class Owner, class F>
    requires ListenerFunctionFor<P, F>
  static EventCallback Make(const EventKey<P>&, const Owner* owner, std::string method, F fn) {
    EventCallback cb;
    if (!owner) return cb;
    cb.Own(owner);
    cb.method_ = std::move(method);
    cb.expects_ = &typeid(P);
    cb.fn_ = std::make_shared<const Fn>([fn = std::move(fn)](const EventBase& e) mutable {
      if constexpr (std::is_void_v<P>)
        fn();
      else
        fn(e.EventData.Get<P>());
    });
    return cb;
  }

  explicit operator bool() const { return fn_ != nullptr; }
  // False when the owner has gone (or there never was one).
  bool TargetAlive() const { return target_ && life_.Alive(); }
  bool SameAs(const EventCallback& other) const { return target_ == other.target_ && method_ == other.method_; }
  const std::string& TargetText() const { return targetText_; }
  const std::string& MethodName() const { return method_; }
  const void* Target() const { return target_; }
  // The payload type a keyed callback takes; null for a callback by name, which takes any event.
  const std::type_info* Expects() const { return expects_; }
  bool Accepts(const EventPayload& payload) const { return !expects_ || *expects_ == payload.Type(); }

  // The callable alone, shared: holding it keeps it alive while the listener lists change, without
  // copying the callback. Null for an empty callback.
  const std::shared_ptr<const Fn>& Function() const { return fn_; }

 private:
  template <class Owner>
  void Own(const Owner* owner) {
    target_ = static_cast<const void*>(owner);
    life_ = owner->Watch();
    targetText_ = owner->ToString();
  }
  template <class P>
  static std::string MethodKey(P method) {
    char bytes[sizeof(P)];
    std::memcpy(bytes, &method, sizeof(P));
    static const char* hex = "0123456789abcdef";
    std::string key = "m";
    for (unsigned char b : bytes) {
      key += hex[b >> 4];
      key += hex[b & 15];
    }
    return key + "@" + typeid(P).name();
  }

  const void* target_ = nullptr;
  engine::WeakLife life_;
  std::string targetText_;
  std::string method_;
  const std::type_info* expects_ = nullptr;
  std::shared_ptr<const Fn> fn_;  // shared by copies; never an empty function
};

// The error logged when an event's payload is not of the type a keyed callback takes: the event
// is not delivered to that callback.
std::string PayloadMismatchText(const EventBase& event, const EventCallback& callback);

// Delivers the event to one live callback, as the bus and the dispensers do: a payload it does
// not take is logged instead, and what the callback throws is logged and goes no further.
void DeliverLogged(const EventBase& event, const EventCallback& callback);

}  // namespace Framework::Manager
