#pragma once
// Placement of a user-interface element inside its parent's rectangle: anchors, pivot, size and
// an anchored position, in canvas units. The local position follows from them.
//
// The rectangle is cached like the world matrix: a change of the anchors, the size or the pivot
// (or a new parent) marks it and its descendants' stale, and the local positions that depend on
// it are derived again at once.
#include "engine/core/Transform.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the minimum corner
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

class RectTransform final : public Transform {
 public:
  explicit RectTransform(GameObject* owner) : Transform(owner) { rect_ = this; }

  const Vector2& anchorMin() const { return anchorMin_; }
  const Vector2& anchorMax() const { return anchorMax_; }
  const Vector2& pivot() const { return pivot_; }
  const Vector2& anchoredPosition() const { return anchoredPosition_; }
  const Vector2& sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(const Vector2& v);
  void SetAnchorMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max);
  void SetPivot(const Vector2& v);
  void SetAnchoredPosition(const Vector2& v);
  void SetSizeDelta(const Vector2& v);
  // Sets the size the rectangle has (not the delta to the anchors).
  void SetSize(const Vector2& size);
  void SetSizeWithCurrentAnchors(bool horizontal, float size);

  // The rectangle in local space: its origin lies at the pivot.
  const Rect& rect() const;
  // The rectangle in the parent's local space.
  Rect rectInParent() const;
  // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;

  void SetLocalPosition(const Vector3& p) override;

  // Recomputes the local position from the anchors (after the parent's rectangle changed).
  void SyncLocalPosition();

 protected:
  void OnHierarchyChanged() override;

 private:
  Rect ParentRect() const;
  // The point of the parent's rectangle that the anchored position is measured from.
  Vector2 AnchorReference() const;
  // The rectangle changed: stale here and below, positions below derived again.
  void ShapeChanged();
  void InvalidateRect();
  void SyncChildren();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0.0f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  mutable Rect rectCache_;
  mutable bool rectStale_ = true;
};

}  // namespace engine
