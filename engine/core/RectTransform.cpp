/*
 * Derives an element's rectangle and local position from its parent's rectangle. Rectangles are
 * pulled: rect() computes one when it is asked for and stale. Positions are pushed: ShapeChanged
 * re-derives them from this element down. Marking stale has to come first there, because each
 * position is computed from the parent's rect().
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

Rect RectTransform::ParentRect() const {
  if (GameObject* p = owner_->parent())
    if (RectTransform* pr = p->transform()->asRect()) return pr->rect();
  return Rect{};  // a root element anchors to a point at its parent's origin
}

const Rect& RectTransform::rect() const {
  if (!rectStale_) return rectCache_;
  Rect pr = ParentRect();
  // Anchors are fractions of the parent. With a parent 200 wide, anchors 0.25 and 0.75 and a delta
  // of 10, the width is 200 * 0.5 + 10 = 110, and a pivot of 0.5 puts x at -55.
  Vector2 size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  rectCache_ = Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  rectStale_ = false;
  return rectCache_;
}

Rect RectTransform::rectInParent() const {
  const Rect& r = rect();
  return Rect{r.x + localPosition_.x, r.y + localPosition_.y, r.width, r.height};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  const Rect& r = rect();
  const glm::mat4& m = localToWorld();
  Vector2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = Vector3(m * glm::vec4(c[i].x, c[i].y, 0.0f, 1.0f));
}

Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  return pr.min() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::SyncLocalPosition() {
  Vector2 p = AnchorReference() + anchoredPosition_;
  // Only x and y follow from the anchors; z is left alone. An unchanged position skips
  // LocalChanged.
  if (localPosition_.x == p.x && localPosition_.y == p.y) return;
  localPosition_.x = p.x;
  localPosition_.y = p.y;
  LocalChanged();
}

void RectTransform::InvalidateRect() {
  // A stale rectangle has only stale ones below: a rectangle is made current after its parent's.
  if (rectStale_) return;
  rectStale_ = true;
  for (size_t i = 0, n = owner_->childCount(); i < n; ++i)
    if (RectTransform* c = owner_->GetChild(i)->transform()->asRect()) c->InvalidateRect();
}

void RectTransform::SyncChildren() {
  for (size_t i = 0, n = owner_->childCount(); i < n; ++i)
    if (RectTransform* c = owner_->GetChild(i)->transform()->asRect()) {
      c->SyncLocalPosition();
      // Goes on down even when the child did not move, since its rectangle may have changed size.
      c->SyncChildren();
    }
}

void RectTransform::ShapeChanged() {
  InvalidateRect();
  MarkChanged();
  SyncLocalPosition();
  SyncChildren();
}

void RectTransform::OnHierarchyChanged() {
  InvalidateRect();
  SyncChildren();
}

void RectTransform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  // Works back to the anchored position, so that a later SyncLocalPosition arrives at this point
  // instead of undoing the move.
  anchoredPosition_ = Vector2(p.x, p.y) - AnchorReference();
  LocalChanged();
}

void RectTransform::SetAnchorMin(const Vector2& v) {
  anchorMin_ = v;
  ShapeChanged();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
  anchorMax_ = v;
  ShapeChanged();
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  anchorMin_ = min;
  anchorMax_ = max;
  ShapeChanged();
}
void RectTransform::SetPivot(const Vector2& v) {
  pivot_ = v;
  ShapeChanged();
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
  anchoredPosition_ = v;
  SyncLocalPosition();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
  sizeDelta_ = v;
  ShapeChanged();
}
void RectTransform::SetSize(const Vector2& size) {
  Rect pr = ParentRect();
  // Solves the size formula of rect() for the delta: 150 wide under a parent of 200 with anchors
  // 0.25 and 0.75 needs 150 - 200 * 0.5 = 50.
  SetSizeDelta(size - pr.size() * (anchorMax_ - anchorMin_));
}
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
  Vector2 s = rect().size();
  if (horizontal)
    s.x = size;
  else
    s.y = size;
  SetSize(s);
}

}  // namespace engine
