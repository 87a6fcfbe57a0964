#pragma once
// Colliders: the shapes the physics world tests. A trigger reports objects entering and leaving it;
// a solid collider without a moving body (a wall, a closed door) blocks rigid bodies. The flags and
// the enabled state may change at any time; the next physics step sees the change.
//
// Contacts are worked out on the ground plane (x and z) with a height range, which is all the
// battlefield asks: a box is a yawed rectangle, a sphere a disc, a capsule a disc or, lying down,
// a rounded segment. Tilted shapes keep their footprint as if upright.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/template/EnumNames.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
 public:
  enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

  bool isTrigger = false;
  Vector3 center{0.0f};  // local offset of the shape

  void SetTrigger(bool trigger) { isTrigger = trigger; }
  // The nearest rigid body at or above this collider's object (null: a static collider).
  Rigidbody* attachedRigidbody() const;

  ShapeKind shapeKind() const { return kind_; }

  void OnEnable() override;
  void OnDisable() override;
  static const FieldTable& Schema();

 protected:
  explicit Collider(ShapeKind kind) : kind_(kind) {}

 private:
  ShapeKind kind_;
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ShapeKind::Box) {}
  Vector3 size{1.0f};
  static const FieldTable& Schema();
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ShapeKind::Sphere) {}
  float radius = 0.5f;
  static const FieldTable& Schema();
};

class CapsuleCollider final : public Collider {
 public:
  enum class Direction { X, Y, Z };
  CapsuleCollider() : Collider(ShapeKind::Capsule) {}
  float radius = 0.5f;
  float height = 2.0f;  // end to end, the caps included
  Direction direction = Direction::Y;
  static const FieldTable& Schema();
};

template <>
struct EnumNames<CapsuleCollider::Direction> {
  static constexpr const char* names[] = {"X", "Y", "Z"};
};

}  // namespace engine
