#pragma once
// A bus callback bound to an owner. The owner is an engine object or a ListenerOwner; the bus
// drops the callback once the owner has gone. Two callbacks are the same listener when they have
// the same owner (by identity, not by name) and the same method.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Lifetime.h"
#include "framework/Manager/EventBase.h"

namespace Framework::Manager {

class EventCallback {
 public:
  using Fn = std::function<void(const EventBase&)>;

  EventCallback() = default;
  EventCallback(std::nullptr_t) {}

  // A member function of the owner.
  template <class T, class M>
  static EventCallback Bind(T* target, void (M::*method)(const EventBase&)) {
    EventCallback cb;
    if (!target || !method) return cb;
    cb.Own(target);
    cb.method_ = MethodKey(method);
    cb.fn_ = std::make_shared<const Fn>([target, method](const EventBase& e) { (target->*method)(e); });
    return cb;
  }
  // Any function owned by `owner`; `method` names it, so the same pair can be removed later.
  template <class Owner>
  static EventCallback Make(const Owner* owner, std::string method, Fn fn) {
    EventCallback cb;
    if (!owner || !fn) return cb;
    cb.Own(owner);
    cb.method_ = std::move(method);
    cb.fn_ = std::make_shared<const Fn>(std::move(fn));
    return cb;
  }

  explicit operator bool() const { return fn_ != nullptr; }
  // False when the owner has gone (or there never was one).
  bool TargetAlive() const { return target_ && life_.Alive(); }
  bool SameAs(const EventCallback& other) const { return target_ == other.target_ && method_ == other.method_; }
  const std::string& TargetText() const { return targetText_; }
  const std::string& MethodName() const { return method_; }
  const void* Target() const { return target_; }

  void operator()(const EventBase& e) const { (*fn_)(e); }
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
  std::shared_ptr<const Fn> fn_;  // shared by copies; never an empty function
};

}  // namespace Framework::Manager
