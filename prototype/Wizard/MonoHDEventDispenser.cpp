/*
 * Keeps one callback per event name in a hash table and runs it inside the dispatch call itself,
 * so its effects are complete when the dispatch returns. An unknown name, an empty callback or a
 * dead target makes a dispatch do nothing.
 */
#include "prototype/Wizard/MonoHDEventDispenser.h"

#include <algorithm>
#include <cctype>

namespace Manager {

namespace {
bool Blank(std::string_view s) {
  // An empty name counts as blank too, since all_of is true for an empty range. The unsigned char
  // matters: isspace is undefined for negative values.
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

bool MonoHDEventDispenser::AddListener(std::string_view eventType, Framework::Manager::EventCallback callBackFun) {
  if (Blank(eventType)) return false;
  std::string key(eventType);
  if (_listeners.count(key)) return false;
  _listeners.emplace(key, MonoEventListener{key, std::move(callBackFun)});
  return true;
}

bool MonoHDEventDispenser::RemoveListener(std::string_view eventType, const Framework::Manager::EventCallback&) {
  // Erasing an absent name does nothing, and the result is still true.
  _listeners.erase(std::string(eventType));
  return true;
}

bool MonoHDEventDispenser::CheckForEvent(std::string_view eventType) const {
  return _listeners.count(std::string(eventType)) != 0;
}

void MonoHDEventDispenser::DispatchEventHandler(std::string_view name, Framework::Manager::EventPayload data) {
  auto it = _listeners.find(std::string(name));
  if (it == _listeners.end()) return;
  const Framework::Manager::EventCallback& cb = it->second.cbFun;
  if (!cb || !cb.TargetAlive()) return;
  // Held apart from the table, so a listener that removes itself does not free what runs.
  std::shared_ptr<const Framework::Manager::EventCallback::Fn> fn = cb.Function();
  (*fn)(Framework::Manager::EventBase(name, std::move(data)));
}

std::string MonoHDEventDispenser::cutTargetName(std::string_view text) {
  // "Bat(Clone)" gives "Bat"; without a "(" the whole text comes back.
  return std::string(text.substr(0, text.find('(')));
}

}  // namespace Manager
