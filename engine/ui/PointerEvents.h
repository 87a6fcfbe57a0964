#pragma once
// Pointer events of the user interface. A component receives one kind by implementing its
// interface; an event goes to the first object, from the one under the pointer up through its
// ancestors, that has an active and enabled component handling it.
#include "engine/math/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  Vector2 position{0.0f};       // screen pixels, origin bottom-left
  Vector2 delta{0.0f};          // movement since the previous event of this pointer
  Vector2 pressPosition{0.0f};  // where the pointer went down
  int button = 0;
  int pointerId = 0;
  GameObject* pointerEnter = nullptr;    // object under the pointer
  GameObject* pointerPress = nullptr;    // object that took the press (down or click handler)
  GameObject* rawPointerPress = nullptr; // object hit when the pointer went down
  GameObject* pointerDrag = nullptr;     // object that takes the drag
  bool dragging = false;
  bool eligibleForClick = false;
  bool used = false;
  void Use() { used = true; }
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
