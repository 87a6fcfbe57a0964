#pragma once
// A per-object event dispenser: one listener per event name, called at once when the name is
// dispatched (no queue, unlike the bus). The prototype's actors talk to their own layers through it.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Lifetime.h"
#include "framework/Manager/BaseEventArgs.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/EventCallback.h"

namespace Manager {

struct MonoEventListener {
  std::string name;
  Framework::Manager::EventCallback cbFun;
};

class MonoHDEventDispenser : public engine::Lifetime {
 public:
  virtual ~MonoHDEventDispenser() = default;

  // False for a blank name, and when the name has a listener already (the first one stays).
  bool AddListener(std::string_view eventType, Framework::Manager::EventCallback callBackFun);
  template <class T, class M>
  bool AddListener(std::string_view eventType, T* target, void (M::*method)(const Framework::Manager::EventBase&)) {
    return AddListener(eventType, Framework::Manager::EventCallback::Bind(target, method));
  }
  // Drops the name's listener, whatever callback is given.
  bool RemoveListener(std::string_view eventType, const Framework::Manager::EventCallback& callBackFun = {});
  bool CheckForEvent(std::string_view eventType) const;

  // Calls the name's listener at once when it has one whose target still lives.
  void DispatchEventHandler(std::string_view name, Framework::Manager::EventPayload data);
  void DispatchEventByType(std::string_view name) { DispatchEventHandler(name, {}); }
  void DispatchEventByString(std::string_view name, std::string text) { DispatchEventHandler(name, std::move(text)); }
  void DispatchEventByData(std::string_view name, std::shared_ptr<Framework::Manager::BaseEventArgs> data) {
    DispatchEventHandler(name, Framework::Manager::EventPayload(std::move(data)));
  }
  // The part of a text before its first "(".
  static std::string cutTargetName(std::string_view text);

  virtual std::string ToString() const { return "MonoHDEventDispenser"; }

 private:
  std::unordered_map<std::string, MonoEventListener> _listeners;
};

}  // namespace Manager
