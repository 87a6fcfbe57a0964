/*
 * Keeps one listener list per event name and a queue of events waiting for delivery. Registering
 * runs through RecordListener, CheckForListener and RecordEvent, so the list exists and has been
 * swept of dead owners before the new listener joins it. Dispatching touches only the queue; the
 * frame hook set in OnCreated calls DrainQueue, which hands events one by one to
 * DispatchEventHandler. Listeners may register, remove or dispatch while they are being called, so
 * the walks go by index and the lists are held by shared pointer.
 */
#include "framework/Manager/EventManager.h"

#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/UpdateOrder.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Manager {

using Utilities::Logger;

// Without an engine no hook is set, and the queue then empties only when DrainQueue is called
// directly.
void EventManager::OnCreated() {
  if (auto* eng = engine())
    drainHook_ = eng->AddFrameHook(engine::FramePhase::Events, [this] { DrainQueue(); }, engine::HookOrder::kEventBus);
}

void EventManager::OnDestroyed() {
  _listeners.clear();
  // The hook's lambda holds `this`, so it has to go before the object does. Zero means none was
  // registered.
  if (drainHook_ != 0) {
    if (auto* eng = engine()) eng->RemoveFrameHook(drainHook_);
    drainHook_ = 0;
  }
  MonoSingleton::OnDestroyed();
}

// "Shop(Main)" gives "Shop"; a text without "(" comes back whole.
std::string EventManager::cutTargetName(const std::string& text) {
  auto pos = text.find('(');
  return pos == std::string::npos ? text : text.substr(0, pos);
}

// Event "open", owner text "Shop(Main)" and method "Show" give "open_Shop_Show". The key is a
// label: removal compares callbacks with SameAs, so two listeners may carry the same key.
std::string EventManager::ListenerKey(std::string_view name, const EventCallback& callback) {
  std::string key(name);
  key += '_';
  key += cutTargetName(callback.TargetText());
  key += '_';
  key += callback.MethodName();
  return key;
}

bool EventManager::AddListener(std::string_view name, EventCallback callback) {
  if (name.empty() || !callback) return false;
  return RecordListener(name, std::move(callback));
}

// Makes no check for duplicates: the same owner and method recorded twice are heard twice per
// event.
bool EventManager::RecordListener(std::string_view name, EventCallback callback) {
  CheckForListener(name, callback);
  // Braces evaluate left to right, so the key is built from the callback before the callback is
  // moved away. Swapping the members of EventListener would break this.
  EventListener listener{ListenerKey(name, callback), std::move(callback)};
  // The lookup cannot miss, because CheckForListener has just created the list.
  _listeners.find(name)->second->push_back(std::move(listener));
  return true;
}

bool EventManager::CheckForListener(std::string_view name, const EventCallback&) {
  RecordEvent(name);
  auto& list = *_listeners.find(name)->second;
  std::erase_if(list, [](const EventListener& l) { return !l.cbFun.TargetAlive(); });
  return true;
}

bool EventManager::RecordEvent(std::string_view name) {
  // Looking up by view first means a string is built only for a new name.
  if (_listeners.find(name) == _listeners.end()) _listeners.emplace(std::string(name), std::make_shared<ListenerList>());
  return true;
}

bool EventManager::CheckForEvent(std::string_view name) const { return _listeners.find(name) != _listeners.end(); }

bool EventManager::RemoveListener(std::string_view name, const EventCallback& callback) {
  // Answers true here even when the name had no list to drop.
  if (!callback) {
    RemoveAllListener(name);
    return true;
  }
  return removeEventListener(name, callback);
}

// Removes one match per call, so a listener recorded twice needs two removals. False means the
// name or the listener was not found.
bool EventManager::removeEventListener(std::string_view name, const EventCallback& callback) {
  auto it = _listeners.find(name);
  if (it == _listeners.end()) return false;
  auto& list = *it->second;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].cbFun.SameAs(callback)) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

// Only the map lets go of the list. A delivery already walking it holds its own pointer, so the
// remaining listeners still hear that event.
void EventManager::RemoveAllListener(std::string_view name) {
  if (auto it = _listeners.find(name); it != _listeners.end()) _listeners.erase(it);
}
void EventManager::RemoveAllEventListeners(std::string_view name) { RemoveAllListener(name); }

const EventListener* EventManager::GetEventListener(std::string_view name, size_t index) const {
  auto it = _listeners.find(name);
  if (it == _listeners.end() || index >= it->second->size()) return nullptr;
  return &(*it->second)[index];
}

// Counts entries as they stand, including those of destroyed owners that no sweep or delivery has
// dropped yet.
size_t EventManager::ListenerCount(std::string_view name) const {
  auto it = _listeners.find(name);
  return it == _listeners.end() ? 0 : it->second->size();
}

// `fn` must not add or remove listeners, as that could invalidate the iterators of these loops.
void EventManager::ForEachListener(const std::function<void(std::string_view, const EventListener&)>& fn) const {
  for (const auto& [name, list] : _listeners)
    for (const EventListener& l : *list) fn(name, l);
}

size_t EventManager::ListenerCount() const {
  size_t n = 0;
  for (const auto& [name, list] : _listeners) n += list->size();
  return n;
}

void EventManager::DispatchEvent(EventBase event) { dispatchList.push_back(std::move(event)); }
void EventManager::DispatchEvent(std::string_view name) { dispatchList.emplace_back(name); }
void EventManager::DispatchEvent(std::string_view name, EventPayload data) {
  dispatchList.emplace_back(name, std::move(data));
}
void EventManager::DispatchEvent(EventBase event, bool) { dispatchList.push_back(std::move(event)); }

void EventManager::DrainQueue() {
  // A listener that calls DrainQueue returns here at once; the outer walk delivers whatever it has
  // queued.
  if (draining_ || dispatchList.empty()) return;
  draining_ = true;
  size_t delivered = 0;
  // Listeners may dispatch while we walk: the queue grows and the walk reaches the new events.
  for (size_t i = 0; i < dispatchList.size(); ++i) {
    // Tested before delivery, so the event at `i` counts among the dropped. With 100003 queued,
    // the walk stops at index 100000 and reports 3 dropped.
    if (delivered == kMaxDeliveriesPerDrain) {
      Logger::Error("event drain stopped after " + std::to_string(delivered) + " deliveries; " +
                    std::to_string(dispatchList.size() - i) + " events dropped, next \"" +
                    std::string(dispatchList[i].EventName()) + "\" (an event re-dispatched by its own listener?)");
      break;
    }
    // Moved out: the queue may reallocate during delivery, and the slot is not read again.
    EventBase event = std::move(dispatchList[i]);
    DispatchEventHandler(event);
    ++delivered;
  }
  // Slots are cleared together after the walk, since erasing them one by one would shift the
  // indexes. After an early stop this also discards the undelivered events.
  dispatchList.clear();
  draining_ = false;
}

void EventManager::DispatchEventHandler(const EventBase& event) {
  // The observer is guarded like a listener: a fault escaping here would leave the drain marked
  // as running and the bus silent for the rest of the run.
  if (observer_) {
    try {
      observer_(event);
    } catch (const std::exception& e) {
      Logger::Error("delivery observer of \"" + std::string(event.EventName()) + "\" failed: " + e.what());
    } catch (...) {
      Logger::Error("delivery observer of \"" + std::string(event.EventName()) + "\" threw a non-standard exception");
    }
  }
  // Looked up after the observer has run, so a listener the observer adds still hears this event.
  auto it = _listeners.find(event.EventName());
  if (it == _listeners.end()) return;
  // Hold the list itself: a listener may drop the name's list while we walk it.
  std::shared_ptr<ListenerList> list = it->second;
  for (size_t i = 0; i < list->size();) {
    if (!(*list)[i].cbFun.TargetAlive()) {
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Kept only to be compared, never followed, since the listener may be gone after the call.
    // With A, B, C listed and B removing itself at index 1, C moves to 1, the pointers differ, `i`
    // stays 1 and C is heard next.
    const EventCallback::Fn* heard = (*list)[i].cbFun.Function().get();
    DeliverLogged(event, (*list)[i].cbFun);
    // A listener that removed itself, or one before it, moved the rest down one place: the next
    // one to hear stands where it stood, and must not be skipped.
    if (i < list->size() && (*list)[i].cbFun.Function().get() == heard) ++i;
  }
}

}  // namespace Framework::Manager
