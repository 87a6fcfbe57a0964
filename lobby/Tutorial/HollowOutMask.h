#pragma once
// A cover over its rectangle with a rectangular hole over a target: it draws everything but the
// hole and lets touches through the hole only. Without a target (or with one of no size at the
// origin) it covers, and catches, everything. The shape is drawn by the MeshGraphic on the same
// object, which the mask adds when the template has none.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

class HollowOutMask : public engine::Component {
 public:
  // The last mask created in this engine.
  static HollowOutMask* Instance();

  void SetTarget(engine::GameObject* target);
  engine::GameObject* target() const { return _target.get(); }
  // Corners of the hole in the mask's own space; both zero: no hole.
  engine::Vector3 holeMin() const { return _targetMin; }
  engine::Vector3 holeMax() const { return _targetMax; }

  void Awake() override;
  void Update() override;
  static const engine::FieldTable& Schema();

 private:
  void Refresh();
  void SetHole(engine::Vector3 min, engine::Vector3 max);
  void Rebuild();

  engine::Ref<engine::GameObject> _target;
  engine::Vector3 _targetMin{0.0f}, _targetMax{0.0f};
  bool _canRefresh = true;
  bool built_ = false;
  engine::Rect builtFor_;
  engine::Ref<engine::MeshGraphic> mesh_;
};
