#pragma once
// Payloads of the map prototype's own events.
#include "battle/EventArgs/PayloadJson.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/Manager/BaseEventArgs.h"

namespace GameApp::Joy {

// The map's floating joystick announcing itself once, when it first becomes active.
class JoystickReadyEventArgs : public Framework::Manager::BaseEventArgs {
 public:
  explicit JoystickReadyEventArgs(engine::Ref<engine::Component> joystick) : Joystick(joystick) {}
  const engine::Ref<engine::Component> Joystick;
  nlohmann::ordered_json ToJson() const override {
    return {{"Joystick", ::Game::Scripts::Game::EventArgs::json::Node(Joystick)}};
  }
};

}  // namespace GameApp::Joy
