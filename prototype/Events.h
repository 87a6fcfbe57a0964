#pragma once
// The map prototype's events. The battle's and the data layer's it also hears ("Wizard_Hurt",
// "GameJoystickReady", "OnLiveSliderChangedValue") are declared with them.
#include <string>

#include "battle/Events.h"
#include "data/Events.h"
#include "framework/Manager/EventKey.h"
#include "prototype/EventArgs/PrototypeEventArgs.h"

namespace Framework::Events {
using Manager::EventKey;

// Builds the prototype map of a tower row; the payload is the tower id.
inline constexpr EventKey<int> EnterMapByTower{"EnterMapByTower"};
// The map's floating joystick, once, when it first becomes active.
inline constexpr EventKey<GameApp::Joy::JoystickReadyEventArgs> JoystickReady{"JoystickReady"};
// A prototype actor's death action has ended; the payload is its unit's entity id as text.
inline constexpr EventKey<std::string> Wizard_Dead{"Wizard_Dead"};

}  // namespace Framework::Events
