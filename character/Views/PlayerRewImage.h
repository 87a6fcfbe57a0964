#pragma once
// The model turner: a drag across the picture that carries it turns the lead's lobby model about
// its own vertical axis, one degree per unit of horizontal drag in the picture's own space;
// vertical movement is ignored.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvents.h"

class PlayerRewImage : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  engine::Vector3 pos{0.0f};       // the anchored position at the start of a drag
  engine::Vector2 mousePos{0.0f};  // the last pointer point, in the picture's local space
  engine::Vector3 mouseWorldPos{0.0f};
  engine::RectTransform* canvasRec = nullptr;

  void Awake() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  static const engine::FieldTable& Schema();

 private:
  bool ToLocal(const engine::Vector2& screen, engine::Vector2& local) const;
};
