#pragma once
// A small synchronous dispenser carried by one scene object for events among its own parts:
// dispatching calls the callbacks at once, on the caller's stack. One lock guards all dispensers.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/EventCallback.h"

namespace Framework::Manager {

class MonoEventDispenser : public engine::Component {
 public:
  void Awake() override { OnCreated(); }
  virtual void OnCreated();

  std::vector<EventCallback>& GetEventList(const std::string& name);
  bool HasEvent(const std::string& name, const EventCallback& callback);
  // Adds the callback unless the same owner and method are already listed.
  void AddListener(const std::string& name, EventCallback callback);
  void RemoveListener(const std::string& name, const EventCallback& callback);
  void DispatchEventByData(const std::string& name, std::shared_ptr<const BaseEventArgs> args);
  void DispatchEventHandler(const EventBase& event);

 private:
  static std::recursive_mutex& _lock();
  std::unordered_map<std::string, std::vector<EventCallback>> _eventLists;
};

}  // namespace Framework::Manager
