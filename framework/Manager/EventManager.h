#pragma once
// The string-keyed event bus. Dispatching only queues; once per frame (the engine's Events phase)
// the queue is drained in order and each event goes to the listeners of its name in the order
// they were added. Events dispatched during a drain are delivered in the same drain, after those
// queued before them. Listeners of destroyed owners are dropped; a listener that throws is logged
// and delivery goes on.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Common/MonoSingleton.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/EventCallback.h"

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

  // Registering. An empty name or an empty callback registers nothing and answers false.
  bool AddListener(const std::string& name, EventCallback callback);
  template <class T, class M>
  bool AddListener(const std::string& name, T* target, void (M::*method)(const EventBase&)) {
    return AddListener(name, EventCallback::Bind(target, method));
  }
  bool RecordListener(const std::string& name, EventCallback callback);
  template <class T, class M>
  bool RecordListener(const std::string& name, T* target, void (M::*method)(const EventBase&)) {
    return RecordListener(name, EventCallback::Bind(target, method));
  }
  // Creates the name's list when absent and sweeps listeners whose owner has gone.
  bool CheckForListener(const std::string& name, const EventCallback& callback);
  bool RecordEvent(const std::string& name);
  bool CheckForEvent(const std::string& name) const;

  // Removing. An empty callback drops the name's whole list; otherwise the first listener with
  // the same owner and method goes.
  bool RemoveListener(const std::string& name, const EventCallback& callback);
  template <class T, class M>
  bool RemoveListener(const std::string& name, T* target, void (M::*method)(const EventBase&)) {
    return removeEventListener(name, EventCallback::Bind(target, method));
  }
  bool removeEventListener(const std::string& name, const EventCallback& callback);
  void RemoveAllListener(const std::string& name);
  void RemoveAllEventListeners(const std::string& name);
  // Null when the name has no list or the index lies outside it; valid until the list changes.
  const EventListener* GetEventListener(const std::string& name, size_t index) const;
  size_t ListenerCount(const std::string& name) const;

  // Dispatching: each form only appends to the queue.
  void DispatchEvent(EventBase event);
  void DispatchEvent(const std::string& name);
  void DispatchEvent(const std::string& name, EventPayload data);
  void DispatchEvent(EventBase event, bool ignored);
  size_t QueuedCount() const { return dispatchList.size(); }

  // Delivering.
  void DrainQueue();
  void DispatchEventHandler(const EventBase& event);

  // Called for each delivered event, before its listeners (the run's trace).
  void SetDeliveryObserver(std::function<void(const EventBase&)> observer) { observer_ = std::move(observer); }

  static std::string cutTargetName(const std::string& text);
  static std::string ListenerKey(const std::string& name, const EventCallback& callback);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  using ListenerList = std::vector<EventListener>;
  std::unordered_map<std::string, std::shared_ptr<ListenerList>> _listeners;
  std::vector<EventBase> dispatchList;
  std::function<void(const EventBase&)> observer_;
  uint64_t drainHook_ = 0;
  bool draining_ = false;
};

}  // namespace Framework::Manager
