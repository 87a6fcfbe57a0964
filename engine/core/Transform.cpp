#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? p->transform() : nullptr;
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  if (Transform* p = parent()) return p->localToWorld() * local;
  return local;
}

Vector3 Transform::position() const {
  if (Transform* p = parent()) return p->TransformPoint(localPosition_);
  return localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
  if (Transform* p = parent())
    localPosition_ = p->InverseTransformPoint(world);
  else
    localPosition_ = world;
}

Quaternion Transform::rotation() const {
  if (Transform* p = parent()) return p->rotation() * localRotation_;
  return localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
  if (Transform* p = parent())
    localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
  else
    localRotation_ = glm::normalize(world);
}

Vector3 Transform::lossyScale() const {
  if (Transform* p = parent()) return p->lossyScale() * localScale_;
  return localScale_;
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
  Vector3 dir = worldPoint - position();
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(math::LookRotation(dir, up));
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  if (worldSpace)
    SetPosition(position() + delta);
  else
    SetPosition(position() + rotation() * delta);
}

void Transform::Rotate(const Vector3& eulerDegrees) {
  localRotation_ = glm::normalize(localRotation_ * math::Euler(eulerDegrees));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorld() * glm::vec4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  glm::mat4 m = localToWorld();
  // A zero scale has no inverse; the origin is the only sensible answer then.
  if (std::fabs(glm::determinant(m)) < 1e-12f) return Vector3(0.0f);
  return Vector3(glm::inverse(m) * glm::vec4(world, 1.0f));
}

}  // namespace engine
