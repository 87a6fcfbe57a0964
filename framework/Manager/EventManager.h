#pragma once
// The event bus. Dispatching only queues; once per frame (the engine's Events phase) the queue is
// drained in order and each event goes to the listeners of its name in the order they were added.
// Events dispatched during a drain are delivered in the same drain, after those queued before
// them. Listeners of destroyed owners are dropped; a listener that throws is logged and delivery
// goes on.
//
// Events are named by typed keys (framework/Events.h and the Events.h of each library): a key
// fixes the payload type, so a listener or a dispatch of the wrong type does not compile. The bus
// itself works by name, so a name made at run time can still be dispatched and listened to; a
// payload that does not match a keyed listener of its name is logged and not delivered to it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/Common/MonoSingleton.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/EventCallback.h"
#include "framework/Manager/EventKey.h"

namespace Framework::Manager {

struct EventListener {
  // event name + "_" + owner text (cut before "(") + "_" + method: a readable key.
  std::string Name;
  EventCallback cbFun;
};

class EventManager final : public Common::MonoSingleton<EventManager> {
 public:
  // A drain that delivers this many events stops, logs an error and drops the rest, so a listener
  // that re-dispatches its own event on every call cannot hang the frame.
  static constexpr size_t kMaxDeliveriesPerDrain = 100000;

  // Registering through a key: a member function taking the key's payload as `const P&` (a
  // number also by value), or nothing for a void key; or any function owned by `owner`, named by
  // `method` for its removal.
  template <class P, class T, class Method>
    requires ListenerMethodFor<P, T, Method>
  bool AddListener(const EventKey<P>& key, T* owner, Method method) {
    return AddListener(key.Name(), EventCallback::Bind(key, owner, method));
  }
  template <class P, class Owner, class F>
    requires ListenerFunctionFor<P, F>
  bool AddListener(const EventKey<P>& key, const Owner* owner, std::string method, F fn) {
    return AddListener(key.Name(), EventCallback::Make(key, owner, std::move(method), std::move(fn)));
  }
  template <class P, class T, class Method>
    requires ListenerMethodFor<P, T, Method>
  bool RecordListener(const EventKey<P>& key, T* owner, Method method) {
    return RecordListener(key.Name(), EventCallback::Bind(key, owner, method));
  }

  // Registering by name: the callback takes the whole event (or is a keyed callback). This is for
  // what records every event whatever it carries (recorders, diagnostics); the game's listeners
  // register through keys. An empty name or an empty callback registers nothing and answers false.
  bool AddListener(std::string_view name, EventCallback callback);
  template <class T, class M>
  bool AddListener(std::string_view name, T* target, void (M::*method)(const EventBase&)) {
    return AddListener(name, EventCallback::Bind(target, method));
  }
  bool RecordListener(std::string_view name, EventCallback callback);
  template <class T, class M>
  bool RecordListener(std::string_view name, T* target, void (M::*method)(const EventBase&)) {
    return RecordListener(name, EventCallback::Bind(target, method));
  }
  // Creates the name's list when absent and sweeps listeners whose owner has gone.
  bool CheckForListener(std::string_view name, const EventCallback& callback);
  bool RecordEvent(std::string_view name);
  bool CheckForEvent(std::string_view name) const;
  template <class P>
  bool CheckForEvent(const EventKey<P>& key) const {
    return CheckForEvent(key.Name());
  }

  // Removing. An empty callback drops the name's whole list; otherwise the first listener with
  // the same owner and method goes.
  template <class P, class T, class Method>
    requires ListenerMethodFor<P, T, Method>
  bool RemoveListener(const EventKey<P>& key, T* owner, Method method) {
    return removeEventListener(key.Name(), EventCallback::Bind(key, owner, method));
  }
  template <class P>
  bool RemoveListener(const EventKey<P>& key, const EventCallback& callback) {
    return RemoveListener(key.Name(), callback);
  }
  bool RemoveListener(std::string_view name, const EventCallback& callback);
  template <class T, class M>
  bool RemoveListener(std::string_view name, T* target, void (M::*method)(const EventBase&)) {
    return removeEventListener(name, EventCallback::Bind(target, method));
  }
  bool removeEventListener(std::string_view name, const EventCallback& callback);
  void RemoveAllListener(std::string_view name);
  void RemoveAllEventListeners(std::string_view name);
  template <class P>
  void RemoveAllListener(const EventKey<P>& key) {
    RemoveAllListener(key.Name());
  }
  // Null when the name has no list or the index lies outside it; valid until the list changes.
  const EventListener* GetEventListener(std::string_view name, size_t index) const;
  template <class P>
  const EventListener* GetEventListener(const EventKey<P>& key, size_t index) const {
    return GetEventListener(key.Name(), index);
  }
  size_t ListenerCount(std::string_view name) const;
  // Every listener with its event's name, in no particular order (for censuses and diagnostics).
  void ForEachListener(const std::function<void(std::string_view, const EventListener&)>& fn) const;
  // Listeners of every event.
  size_t ListenerCount() const;
  template <class P>
  size_t ListenerCount(const EventKey<P>& key) const {
    return ListenerCount(key.Name());
  }

  // Dispatching: each form only appends to the queue. Through a key: nothing for a void key,
  // else one payload of the key's type (an object by value or shared pointer, a number of exactly
  // the key's type, a text). Numbers and void events allocate nothing but the queue's growth.
  template <class P, class... A>
    requires DispatchArgsFor<P, A...>
  void DispatchEvent(const EventKey<P>& key, A&&... payload) {
    dispatchList.emplace_back(key, std::forward<A>(payload)...);
  }
  // By name (a name made at run time).
  void DispatchEvent(EventBase event);
  void DispatchEvent(std::string_view name);
  void DispatchEvent(std::string_view name, EventPayload data);
  void DispatchEvent(EventBase event, bool ignored);
  size_t QueuedCount() const { return dispatchList.size(); }

  // Delivering.
  void DrainQueue();
  void DispatchEventHandler(const EventBase& event);

  // Called for each delivered event, before its listeners (the run's trace).
  void SetDeliveryObserver(std::function<void(const EventBase&)> observer) { observer_ = std::move(observer); }

  static std::string cutTargetName(const std::string& text);
  static std::string ListenerKey(std::string_view name, const EventCallback& callback);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  using ListenerList = std::vector<EventListener>;
  std::unordered_map<std::string, std::shared_ptr<ListenerList>, EventNameHash, std::equal_to<>> _listeners;
  std::vector<EventBase> dispatchList;
  std::function<void(const EventBase&)> observer_;
  uint64_t drainHook_ = 0;
  bool draining_ = false;
};

}  // namespace Framework::Manager
