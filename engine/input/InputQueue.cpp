/*
 * Collects input events between frames and hands them over as one batch. The push methods only
 * append to the pending list; held keys, the pointer position and the per-frame flags change in
 * Drain alone, so polling reports the state after the last drained batch. Drain has to run every
 * frame, even with nothing pending, or the previous frame's presses would still read as new.
 */
#include "engine/input/InputQueue.h"

#include <algorithm>

namespace engine {

void InputQueue::PushPointer(InputEvent::Type type, float x, float y, int pointerId, int button) {
  InputEvent e;
  e.type = type;
  e.position = {x, y};
  e.pointerId = pointerId;
  e.button = button;
  pending_.push_back(std::move(e));
}

void InputQueue::PushPointerDown(float x, float y, int pointerId, int button) {
  PushPointer(InputEvent::Type::PointerDown, x, y, pointerId, button);
}

void InputQueue::PushPointerMove(float x, float y, int pointerId) {
  PushPointer(InputEvent::Type::PointerMove, x, y, pointerId, 0);
}

void InputQueue::PushPointerUp(float x, float y, int pointerId, int button) {
  PushPointer(InputEvent::Type::PointerUp, x, y, pointerId, button);
}

// When both events land in one batch, pressed and released are both true after Drain while the
// pointer is not held.
void InputQueue::Click(float x, float y, int pointerId) {
  PushPointerDown(x, y, pointerId);
  PushPointerUp(x, y, pointerId);
}

void InputQueue::PushKey(Key key, bool down) {
  InputEvent e;
  e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  e.key = key;
  pending_.push_back(std::move(e));
}

void InputQueue::PushText(std::string utf8) {
  InputEvent e;
  e.type = InputEvent::Type::Text;
  e.text = std::move(utf8);
  pending_.push_back(std::move(e));
}

void InputQueue::Drain(std::vector<InputEvent>& out) {
  out.clear();
  // The swap trades buffers, so passing the same vector every frame reuses its capacity for the
  // next events.
  out.swap(pending_);
  pressedThisFrame_ = releasedThisFrame_ = false;
  pressed_.clear();
  for (const InputEvent& e : out) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        if (e.pointerId == 0) {
          pointerHeld_ = true;
          pressedThisFrame_ = true;
          pointerPosition_ = e.position;
        }
        break;
      case InputEvent::Type::PointerMove:
        if (e.pointerId == 0) pointerPosition_ = e.position;
        break;
      case InputEvent::Type::PointerUp:
        if (e.pointerId == 0) {
          pointerHeld_ = false;
          releasedThisFrame_ = true;
          pointerPosition_ = e.position;
        }
        break;
      case InputEvent::Type::KeyDown:
        // A repeated down of a held key adds no second held entry, but still counts as pressed in
        // this batch.
        if (std::find(held_.begin(), held_.end(), e.key) == held_.end()) held_.push_back(e.key);
        pressed_.push_back(e.key);
        break;
      case InputEvent::Type::KeyUp:
        held_.erase(std::remove(held_.begin(), held_.end(), e.key), held_.end());
        break;
      case InputEvent::Type::Text:
        break;
    }
  }
}

bool InputQueue::KeyHeld(Key key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }
// Stays true for a key that also went up in the same batch, when KeyHeld is already false.
bool InputQueue::KeyPressedThisFrame(Key key) const {
  return std::find(pressed_.begin(), pressed_.end(), key) != pressed_.end();
}

}  // namespace engine
