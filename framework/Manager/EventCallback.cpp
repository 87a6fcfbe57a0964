#include "framework/Manager/EventCallback.h"

namespace Framework::Manager {

std::string PayloadMismatchText(const EventBase& event, const EventCallback& callback) {
  // The owner as the listener key shows it ("UIRoot" for a component, the type of a plain object).
  std::string owner = callback.TargetText().substr(0, callback.TargetText().find('('));
  while (!owner.empty() && owner.back() == ' ') owner.pop_back();
  std::string text = "event \"";
  text.append(event.EventName());
  text += "\" carries " + event.EventData.TypeName() + " but its listener " + owner + " takes " +
          (callback.Expects() ? PayloadTypeName(*callback.Expects()) : std::string("any payload")) +
          "; not delivered to it";
  return text;
}

}  // namespace Framework::Manager
