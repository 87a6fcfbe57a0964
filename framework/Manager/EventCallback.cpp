#include "framework/Manager/EventCallback.h"

#include <exception>

#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Manager {

using Utilities::Logger;

std::string PayloadMismatchText(const EventBase& event, const EventCallback& callback) {
  // The owner as the listener key shows it ("UIRoot" for a component, the type of a plain object).
  std::string owner = EventManager::cutTargetName(callback.TargetText());
  while (!owner.empty() && owner.back() == ' ') owner.pop_back();
  std::string text = "event \"";
  text.append(event.EventName());
  text += "\" carries " + event.EventData.TypeName() + " but its listener " + owner + " takes " +
          (callback.Expects() ? PayloadTypeName(*callback.Expects()) : std::string("any payload")) +
          "; not delivered to it";
  return text;
}

void DeliverLogged(const EventBase& event, const EventCallback& callback) {
  if (!callback.Accepts(event.EventData)) {
    // Only a name dispatched at run time (or two keys sharing a name) can get here.
    Logger::Error(PayloadMismatchText(event, callback));
    return;
  }
  // Held for the call: the callback may change the list `callback` lives in.
  std::shared_ptr<const EventCallback::Fn> fn = callback.Function();
  try {
    (*fn)(event);
  } catch (const std::exception& e) {
    Logger::Error(std::string(e.what()));
  } catch (...) {
    Logger::Error("listener of \"" + std::string(event.EventName()) + "\" threw a non-standard exception");
  }
}

}  // namespace Framework::Manager
