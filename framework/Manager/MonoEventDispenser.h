#pragma once
// A small synchronous dispenser carried by one scene object for events among its own parts:
// dispatching calls the callbacks at once, on the caller's stack. One lock guards all dispensers.
// Keys type the callbacks and the payloads as on the bus; a payload that does not match a keyed
// callback of its name is logged and not passed to it.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/EventCallback.h"
#include "framework/Manager/EventKey.h"

namespace Framework::Manager {

class MonoEventDispenser : public engine::Component {
 public:
  void Awake() override { OnCreated(); }
  virtual void OnCreated();

  // Through a key (see EventManager for the accepted methods and payloads).
  template <class P, class T, class Method>
    requires ListenerMethodFor<P, T, Method>
  void AddListener(const EventKey<P>& key, T* owner, Method method) {
    AddListener(key.Name(), EventCallback::Bind(key, owner, method));
  }
  template <class P, class T, class Method>
    requires ListenerMethodFor<P, T, Method>
  void RemoveListener(const EventKey<P>& key, T* owner, Method method) {
    RemoveListener(key.Name(), EventCallback::Bind(key, owner, method));
  }
  template <class P, class T, class Method>
    requires ListenerMethodFor<P, T, Method>
  bool HasEvent(const EventKey<P>& key, T* owner, Method method) {
    return HasEvent(key.Name(), EventCallback::Bind(key, owner, method));
  }
  template <class P, class... A>
    requires DispatchArgsFor<P, A...>
  void DispatchEventByData(const EventKey<P>& key, A&&... payload) {
    DispatchEventHandler(EventBase(key, std::forward<A>(payload)...));
  }

  // By name.
  std::vector<EventCallback>& GetEventList(std::string_view name);
  bool HasEvent(std::string_view name, const EventCallback& callback);
  // Adds the callback unless the same owner and method are already listed.
  void AddListener(std::string_view name, EventCallback callback);
  void RemoveListener(std::string_view name, const EventCallback& callback);
  void DispatchEventByData(std::string_view name, EventPayload args);
  void DispatchEventHandler(const EventBase& event);

 private:
  static std::recursive_mutex& _lock();
  std::unordered_map<std::string, std::vector<EventCallback>, EventNameHash, std::equal_to<>> _eventLists;
};

}  // namespace Framework::Manager
