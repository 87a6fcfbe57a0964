#pragma once
// Placement of a game object: local position, rotation and scale relative to its parent.
#include "engine/math/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  virtual ~Transform() = default;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

  const Vector3& localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); }
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { localRotation_ = math::Euler(degrees); }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) { localScale_ = s; }

  Vector3 position() const;
  void SetPosition(const Vector3& world);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
  // Product of the scales up the chain (ignores rotation skew).
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * math::Forward(); }
  Vector3 right() const { return rotation() * math::Right(); }
  Vector3 up() const { return rotation() * math::Up(); }

  // Turns forward towards the point; nothing happens when the point is where we stand.
  void LookAt(const Vector3& worldPoint, const Vector3& up = math::Up());
  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& eulerDegrees);

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

  // Local-to-world matrix.
  glm::mat4 localToWorld() const;

  // Called after the owner moved to another parent keeping its world placement.
  virtual void OnParentChanged() {}

 protected:
  GameObject* owner_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.0f};
};

}  // namespace engine
