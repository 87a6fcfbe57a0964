#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? p->transform() : nullptr;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  LocalChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  LocalChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  LocalChanged();
}

void Transform::LocalChanged() {
  InvalidateWorld();
  MarkChanged();
}

void Transform::InvalidateWorld() {
  // A stale node has only stale descendants: a matrix is made current after its parent's.
  if (worldStale_) return;
  worldStale_ = true;
  if (!owner_) return;
  for (size_t i = 0, n = owner_->childCount(); i < n; ++i) owner_->GetChild(i)->transform()->InvalidateWorld();
}

void Transform::MarkChanged() {
  // Marked nodes have marked ancestors: a marked node has nothing to do (moving objects mark
  // themselves every frame, and this keeps them from touching their parents), and the climb
  // ends at the first marked ancestor.
  if (changed_) return;
  changed_ = true;
  for (Transform* p = parent(); p && !p->changed_; p = p->parent()) p->changed_ = true;
}

void Transform::ClearChanged() {
  if (!changed_) return;
  changed_ = false;
  if (!owner_) return;
  for (size_t i = 0, n = owner_->childCount(); i < n; ++i) owner_->GetChild(i)->transform()->ClearChanged();
}

void Transform::HierarchyChanged(GameObject* oldParent) {
  if (oldParent) oldParent->transform()->MarkChanged();
  InvalidateWorld();
  OnHierarchyChanged();
  // The new ancestors may not be marked yet: climb even when this node already is.
  changed_ = false;
  MarkChanged();
}

const glm::mat4& Transform::localToWorld() const {
  if (!worldStale_) return world_;
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  if (Transform* p = parent())
    world_ = p->localToWorld() * local;
  else
    world_ = local;
  worldStale_ = false;
  return world_;
}

Vector3 Transform::position() const {
  if (Transform* p = parent()) return p->TransformPoint(localPosition_);
  return localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
  // Through the virtual setter, so a rect transform keeps its anchored position in step.
  if (Transform* p = parent())
    SetLocalPosition(p->InverseTransformPoint(world));
  else
    SetLocalPosition(world);
}

Quaternion Transform::rotation() const {
  if (Transform* p = parent()) return p->rotation() * localRotation_;
  return localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
  if (Transform* p = parent())
    SetLocalRotation(glm::inverse(p->rotation()) * world);
  else
    SetLocalRotation(world);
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

void Transform::Rotate(const Vector3& eulerDegrees) { SetLocalRotation(localRotation_ * math::Euler(eulerDegrees)); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorld() * glm::vec4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const glm::mat4& m = localToWorld();
  // A zero scale has no inverse; the origin is the only sensible answer then.
  if (std::fabs(glm::determinant(m)) < 1e-12f) return Vector3(0.0f);
  return Vector3(glm::inverse(m) * glm::vec4(world, 1.0f));
}

}  // namespace engine
