#pragma once
// The tutorial's pointer overlay as the screens outside the lobby reach it: the lobby, which holds
// the overlay, fills this in when it installs, and a screen asks through it without including the
// lobby. Without a lobby both calls do nothing.
#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace Game::Scripts::Game::UIViews {

struct PointerHint {
  engine::Vector2 size;        // the bubble's size
  engine::Vector3 di_pos;      // the bubble's tail
  engine::Vector3 tips_pos;    // the bubble's place
  std::string text;
  engine::Button* button = nullptr;
  engine::Vector3 hand;        // the hand's offset from the button
  int presses = 0;             // presses passed on to the button
  float delay = 0.0f;          // seconds before the hint shows
};

struct TutorialPointer {
  std::function<void(const PointerHint&)> show;
  std::function<void()> close;

  static TutorialPointer& Of(engine::Engine& engine);
  static void Show(const PointerHint& hint);
  static void Close();
};

}  // namespace Game::Scripts::Game::UIViews
