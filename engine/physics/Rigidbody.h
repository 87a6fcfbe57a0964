#pragma once
// A rigid body: moves its object by its velocity in every physics step, is pushed out of solid
// colliders that do not move by physics, and takes forces. No rotation is simulated.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/template/EnumNames.h"

namespace engine {

class GameObject;

enum class ForceMode {
  Force,           // mass-scaled, over the next step
  Acceleration,    // over the next step, whatever the mass
  Impulse,         // at once, divided by the mass
  VelocityChange,  // at once, added straight to the velocity
};

template <>
struct EnumNames<ForceMode> {
  static constexpr const char* names[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
};

class Rigidbody final : public Component {
 public:
  float mass = 1.0f;  // kept above zero
  // Moved only by its transform; still carries its colliders into triggers.
  bool isKinematic = false;
  // Falls under gravity back to its ground: the height at which something other than physics last
  // put it.
  bool useGravity = true;
  float drag = 0.0f;  // velocity lost per second, as a fraction

  const Vector3& velocity() const { return velocity_; }
  void SetVelocity(const Vector3& v) { velocity_ = v; }
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

  // The nearest body at or above `object` (null when there is none).
  static Rigidbody* Of(const GameObject* object);

  void OnEnable() override;
  void OnDisable() override;
  static const FieldTable& Schema();

 private:
  friend class PhysicsWorld;
  Vector3 velocity_{0.0f};
  Vector3 pendingAcceleration_{0.0f};  // Force and Acceleration, applied by the next step
  float ground_ = 0.0f;
  float leftAt_ = 0.0f;  // the height the last step left it at
  bool placed_ = false;  // ground_ and leftAt_ are known
};

}  // namespace engine
