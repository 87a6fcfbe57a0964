/*
 * Keeps the engine's physics world in step with which colliders are enabled, and describes each
 * shape's fields for templates. A collider joins the world on enable and leaves it on disable, so
 * the world's raw pointer is held only in between.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/template/FieldTable.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const { return Rigidbody::Of(gameObject()); }

void Collider::OnEnable() { PhysicsWorld::Of(*engine()).Add(this); }

void Collider::OnDisable() {
  // Get may return null, in which case there is no world to leave.
  if (PhysicsWorld* w = engine()->Get<PhysicsWorld>()) w->Remove(this);
}

const FieldTable& Collider::Schema() {
  static const FieldTable table =
      FieldTable::Of<Collider>().Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
  return table;
}

// Including the base table gives each shape isTrigger and center beside its own fields, so a field
// added to Collider's table reaches all three shapes.
const FieldTable& BoxCollider::Schema() {
  static const FieldTable table =
      FieldTable::Of<BoxCollider>().Include(Collider::Schema()).Field("size", &BoxCollider::size);
  return table;
}

const FieldTable& SphereCollider::Schema() {
  static const FieldTable table =
      FieldTable::Of<SphereCollider>().Include(Collider::Schema()).Field("radius", &SphereCollider::radius);
  return table;
}

const FieldTable& CapsuleCollider::Schema() {
  static const FieldTable table = FieldTable::Of<CapsuleCollider>()
                                      .Include(Collider::Schema())
                                      .Field("radius", &CapsuleCollider::radius)
                                      .Field("height", &CapsuleCollider::height)
                                      .Field("direction", &CapsuleCollider::direction);
  return table;
}

}  // namespace engine
