#pragma once
// Placement of a game object: local position, rotation and scale relative to its parent.
//
// The local-to-world matrix is cached. A local change marks the node and its descendants stale
// (a stale node's descendants are always stale too, so the marking stops at the first one that
// already is); reading the matrix recomputes it from the parent's, which is then current.
// Beside that, every change that the user interface draws or hits raises a "changed" mark from
// the node up to its root, so the interface can tell whether its last frame still stands.
#include <memory>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class RectTransform;

// Data another layer keeps per node (the user interface's look-ups of the node's components);
// owned by the transform so that it goes with the node.
struct NodeCache {
  virtual ~NodeCache() = default;
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  virtual ~Transform() = default;
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;
  // This transform as a rect transform; null for a plain one. Costs no cast.
  RectTransform* asRect() const { return rect_; }

  const Vector3& localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);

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

  // Local-to-world matrix (cached until this transform or an ancestor changes).
  const glm::mat4& localToWorld() const;

  // Notices from the owning object. After a move to another parent (the old one given, null for
  // a root): the placement below is stale and both old and new ancestors hear of it.
  void HierarchyChanged(GameObject* oldParent);
  // Something at this node changed that the user interface draws or hits (a component, the
  // activation, the sibling order): raises the changed mark to the root.
  void MarkChanged();

  // Whether something at or below this node changed since the mark was last cleared.
  bool changed() const { return changed_; }
  // Clears the mark here and below (only marked nodes have marked descendants).
  void ClearChanged();

  NodeCache* nodeCache() const { return cache_.get(); }
  void SetNodeCache(std::unique_ptr<NodeCache> cache) { cache_ = std::move(cache); }

 protected:
  // The local placement changed: the matrices here and below are stale; the mark goes up.
  void LocalChanged();
  // Marks this node's matrix and its descendants' stale.
  void InvalidateWorld();
  // A new parent: rect transforms re-derive what depends on the parent's rectangle.
  virtual void OnHierarchyChanged() {}

  GameObject* owner_;
  RectTransform* rect_ = nullptr;

 private:
  // Beside the local placement, so a change of it touches one cache line; the matrix comes after.
  mutable bool worldStale_ = true;
  bool changed_ = false;

 protected:
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.0f};

 private:
  mutable glm::mat4 world_{1.0f};
  std::unique_ptr<NodeCache> cache_;
};

}  // namespace engine
