#pragma once
// The battle joystick as the actors see it: the view of "MoveJoyView" offering its four actions
// to the lead's movement layer through IGameJoystick. Registered under the joystick's component
// name, so the view the template makes is this one and the lead binds to what it announces.
#include <functional>

#include "actors/Wizard/WizardMove.h"
#include "battle/Views/GameJoystickView.h"

namespace Game::Scripts::Game::UIViews::Joystick {

class LeadJoystickView final : public GameJoystickView, public IGameJoystick {
 public:
  void BindActions(std::function<void(engine::Vector2)> rush, std::function<void()> press,
                   std::function<void()> release, std::function<void(engine::Vector2)> drag) override {
    RushAction = std::move(rush);
    PointDownAction = std::move(press);
    PointUpAction = std::move(release);
    DragAction = std::move(drag);
  }
};

}  // namespace Game::Scripts::Game::UIViews::Joystick
