#pragma once
// Pointer, key and text events waiting for the next Input phase. Headless runs and tests script
// them; the window backend feeds the same queue from mouse, touch and keyboard, so both take one
// path to the user interface.
//
// Screen coordinates are pixels with the origin at the bottom-left corner and y up.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Keys the engine knows by name; letters and digits use their ASCII code.
enum class Key : int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Delete = 127,
  Left = 1000,
  Right,
  Up,
  Down,
  Home,
  End,
  F1,
  F12 = F1 + 11,
};

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };
  Type type = Type::PointerMove;
  Vector2 position{0.0f};
  int pointerId = 0;  // 0: mouse or the first finger
  int button = 0;     // 0 left, 1 right, 2 middle
  Key key = Key::None;
  std::string text;   // Text events: UTF-8
};

class InputQueue {
 public:
  void PushPointerDown(float x, float y, int pointerId = 0, int button = 0);
  void PushPointerMove(float x, float y, int pointerId = 0);
  void PushPointerUp(float x, float y, int pointerId = 0, int button = 0);
  // A down and an up at the same point.
  void Click(float x, float y, int pointerId = 0);
  void PushKey(Key key, bool down = true);
  void PushKeyUp(Key key) { PushKey(key, false); }
  void PushText(std::string utf8);

  bool empty() const { return pending_.empty(); }
  size_t size() const { return pending_.size(); }
  // Moves the pending events into `out` (cleared first) and updates the polled state.
  void Drain(std::vector<InputEvent>& out);

  // Polling of the primary pointer and keys, as of the last Drain.
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerPressedThisFrame() const { return pressedThisFrame_; }
  bool pointerReleasedThisFrame() const { return releasedThisFrame_; }
  Vector2 pointerPosition() const { return pointerPosition_; }
  bool KeyHeld(Key key) const;
  bool KeyPressedThisFrame(Key key) const;

  // Whether typed text is wanted (an input field is being edited). The window is told through
  // the callback and starts or stops the platform's text input.
  bool textInputWanted() const { return textInputWanted_; }
  void SetTextInputWanted(bool wanted) {
    if (wanted == textInputWanted_) return;
    textInputWanted_ = wanted;
    if (onTextInputChanged) onTextInputChanged(wanted);
  }
  std::function<void(bool)> onTextInputChanged;

 private:
  void PushPointer(InputEvent::Type type, float x, float y, int pointerId, int button);
  std::vector<InputEvent> pending_;
  std::vector<Key> held_;
  std::vector<Key> pressed_;
  bool pointerHeld_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  bool textInputWanted_ = false;
  Vector2 pointerPosition_{0.0f};
};

}  // namespace engine
