/*
 * Collects forces on a body and enters it in the physics world while it is enabled. The motion
 * itself happens in the world's step, which reads these fields.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/template/FieldTable.h"

namespace engine {

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  // The mass can be set freely, so a floor keeps the divisions from meeting zero. A Force of 10 on
  // mass 2 adds 5 per second during the next step; an Impulse of 10 adds 5 at once.
  const float m = std::max(mass, 1e-6f);
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force / m; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity_ += force / m; break;
    case ForceMode::VelocityChange: velocity_ += force; break;
  }
}

Rigidbody* Rigidbody::Of(const GameObject* object) {
  return object ? object->GetComponentInParent<Rigidbody>() : nullptr;
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(*engine()).Add(this); }

void Rigidbody::OnDisable() {
  // Get, unlike Of, does not make a world when there is none to leave.
  if (PhysicsWorld* w = engine()->Get<PhysicsWorld>()) w->Remove(this);
}

const FieldTable& Rigidbody::Schema() {
  static const FieldTable table = FieldTable::Of<Rigidbody>()
                                      .Field("mass", &Rigidbody::mass)
                                      .Field("isKinematic", &Rigidbody::isKinematic)
                                      .Field("useGravity", &Rigidbody::useGravity)
                                      .Field("drag", &Rigidbody::drag);
  return table;
}

}  // namespace engine
