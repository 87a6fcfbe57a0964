/*
 * Keeps callbacks by event name and calls them directly from DispatchEventHandler, with no queue
 * between. Adding, removing and testing all reach their list through GetEventList, under the
 * shared lock.
 */
#include "framework/Manager/MonoEventDispenser.h"

#include <algorithm>

#include "framework/Utilities/StringExtension.h"

namespace Framework::Manager {

// Recursive because methods holding the lock call each other, as HasEvent does GetEventList, and
// callbacks may dispatch again on the same thread. A plain mutex would deadlock there.
std::recursive_mutex& MonoEventDispenser::_lock() {
  static std::recursive_mutex m;
  return m;
}

void MonoEventDispenser::OnCreated() {
  std::lock_guard lock(_lock());
  _eventLists.reserve(32);
}

// An unknown name gets an empty list, so even HasEvent leaves an entry behind.
std::vector<EventCallback>& MonoEventDispenser::GetEventList(std::string_view name) {
  std::lock_guard lock(_lock());
  auto it = _eventLists.find(name);
  if (it == _eventLists.end()) it = _eventLists.emplace(std::string(name), std::vector<EventCallback>{}).first;
  return it->second;
}

bool MonoEventDispenser::HasEvent(std::string_view name, const EventCallback& callback) {
  std::lock_guard lock(_lock());
  auto& list = GetEventList(name);
  return std::any_of(list.begin(), list.end(), [&](const EventCallback& c) { return c.SameAs(callback); });
}

void MonoEventDispenser::AddListener(std::string_view name, EventCallback callback) {
  std::lock_guard lock(_lock());
  if (!callback || HasEvent(name, callback)) return;
  GetEventList(name).push_back(std::move(callback));
}

void MonoEventDispenser::RemoveListener(std::string_view name, const EventCallback& callback) {
  std::lock_guard lock(_lock());
  // Returns before GetEventList, so a blank name creates no list.
  if (Utilities::StringExtension::IsNullOrWhiteSpace(name) || !callback) return;
  std::erase_if(GetEventList(name), [&](const EventCallback& c) { return c.SameAs(callback); });
}

void MonoEventDispenser::DispatchEventByData(std::string_view name, EventPayload args) {
  DispatchEventHandler(EventBase(name, std::move(args)));
}

// The lock is held through the callbacks, so other threads wait until all have returned. A
// callback added meanwhile first hears the next event; one removed is still called if its owner
// lives.
void MonoEventDispenser::DispatchEventHandler(const EventBase& event) {
  std::lock_guard lock(_lock());
  // A copy: a callback may add or remove callbacks of the same name.
  std::vector<EventCallback> list = GetEventList(event.EventName());
  for (const auto& cb : list)
    if (cb.TargetAlive()) DeliverLogged(event, cb);
}

}  // namespace Framework::Manager
