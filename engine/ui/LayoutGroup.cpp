/*
 * Places the children of an object in a grid, a row or a column, and redoes it only when something
 * relevant changed. LayoutIfDirty is the entry: it stores the text metrics, compares a signature
 * of the children with the last one, runs the group's own Layout, and lets a ContentSizeFitter on
 * the same object resize it to the preferred size that Layout computed. The groups work in
 * distances from the parent's top-left corner, with y downwards, and Place turns these into
 * anchored positions. Layout and the signature read metrics_, so they must not run before it is
 * set.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Padding in templates: [left, right, top, bottom]; a list of another length is ignored.
template <>
struct Codec<Padding> {
  template <class J>
  static bool Read(const J& j, Padding& out, JsonForm form, std::string& expected) {
    std::vector<float> pad;
    if (!Codec<std::vector<float>>::Read(j, pad, form, expected)) return false;
    // With another length the read still succeeds and the padding keeps its earlier value.
    if (pad.size() == 4) out = {pad[0], pad[1], pad[2], pad[3]};
    return true;
  }
};

namespace {

// Each step depends on the hash so far, so the same values in another order give another result;
// this is how reordered children are noticed.
void Mix(uint64_t& h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}
void MixF(uint64_t& h, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  Mix(h, bits);
}

template <class Fn>
void ForLaidOutChildren(GameObject* o, Fn&& fn) {
  for (size_t i = 0; i < o->childCount(); ++i) {
    GameObject* c = o->GetChild(i);
    if (!c->activeSelf()) continue;
    if (RectTransform* rt = c->transform()->asRect()) fn(rt);
  }
}

}  // namespace

Vector2 LayoutGroup::ChildSize(RectTransform* rt, bool controlW, bool controlH, float availW) const {
  const Rect& r = rt->rect();
  Vector2 s{r.width, r.height};
  if (!controlW && !controlH) return s;
  // Only a child with a Text is measured. Others keep the size of their rectangle even on a
  // controlled axis.
  if (Text* t = TextOf(rt->gameObject())) {
    if (controlW) s.x = std::min(availW, t->PreferredWidthWith(*metrics_));
    if (controlH) s.y = t->LayoutWith(*metrics_).height;
  }
  return s;
}

void LayoutGroup::SetDirty() {
  dirty_ = true;
  if (GameObject* o = gameObject()) o->transform()->MarkChanged();
}

// Covers the group's own size and, for each laid-out child, its address, size, position and text
// height, so adding, removing, reordering or moving a child shows up. Padding, spacing and the
// other settings are not included: code that changes them must call SetDirty.
uint64_t LayoutGroup::Signature() const {
  uint64_t h = 1469598103934665603ull;
  RectTransform* self = gameObject()->transform()->asRect();
  if (!self) return h;
  const Rect& r = self->rect();
  MixF(h, r.width);
  MixF(h, r.height);
  ForLaidOutChildren(gameObject(), [&](RectTransform* rt) {
    Mix(h, reinterpret_cast<uintptr_t>(rt));
    MixF(h, rt->sizeDelta().x);
    MixF(h, rt->sizeDelta().y);
    MixF(h, rt->anchoredPosition().x);
    MixF(h, rt->anchoredPosition().y);
    if (Text* t = TextOf(rt->gameObject())) MixF(h, t->LayoutWith(*metrics_).height);
  });
  return h;
}

bool LayoutGroup::LayoutIfDirty(TextMetrics& metrics) {
  RectTransform* self = gameObject()->transform()->asRect();
  if (!self) return false;
  metrics_ = &metrics;
  uint64_t sig = Signature();
  if (!dirty_ && sig == signature_) return false;
  Layout(self);
  // The fitter needs preferred_, which the first Layout fills in. Take a middle-aligned column,
  // 100 high, with three children of 40 and gaps of 10: it starts at -20 at first, is resized to
  // 140, and starts at 0 the second time.
  if (auto* fit = gameObject()->GetComponent<ContentSizeFitter>(); fit && fit->enabled()) {
    Rect r = self->rect();
    Vector2 want(fit->fitWidth ? preferred_.x : r.width, fit->fitHeight ? preferred_.y : r.height);
    if (want != r.size()) {
      self->SetSize(want);
      Layout(self);  // positions depend on the new size
    }
  }
  dirty_ = false;
  // Taken again because Layout has moved children; keeping the earlier value would make the next
  // call see a change and lay out once more.
  signature_ = Signature();
  if (UiSystem* ui = UiSystem::Find()) ui->CountLayoutPass();
  return true;
}

void LayoutGroup::Place(RectTransform* child, float x, float yDown, float w, float h) {
  // Anchored at the parent's top-left corner; (x, yDown) is the child's top-left corner.
  if (child->anchorMin() != Vector2(0, 1) || child->anchorMax() != Vector2(0, 1))
    child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  Vector2 size(w, h);
  if (child->sizeDelta() != size) child->SetSizeDelta(size);
  const Vector2& pv = child->pivot();
  // A child of 100 by 40 with a centred pivot, placed at (10, 20), gets the position (60, -40).
  // Both anchors share one point, so sizeDelta is the size itself. The setters run only on a
  // difference, so a child already in place is not touched.
  Vector2 pos(x + pv.x * w, -(yDown + (1.0f - pv.y) * h));
  if (child->anchoredPosition() != pos) child->SetAnchoredPosition(pos);
}

const FieldTable& LayoutGroup::Schema() {
  static const FieldTable table = FieldTable::Of<LayoutGroup>()
                                      .Field("padding", &LayoutGroup::padding)
                                      .Field("childAlignment", &LayoutGroup::childAlignment)
                                      .After(&LayoutGroup::SetDirty);
  return table;
}

void GridLayoutGroup::Layout(RectTransform* self) {
  Rect r = self->rect();
  int n = 0;
  ForLaidOutChildren(gameObject(), [&](RectTransform*) { ++n; });
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  int cols = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
    rows = std::max(1, (n + cols - 1) / cols);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    cols = std::max(1, (n + rows - 1) / rows);
  } else {
    float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    if (startAxis == Axis::Horizontal) {
      // The last column has no gap after it, so one spacing is added before dividing: an inner
      // width of 320 with cells of 100 and gaps of 10 gives 330 / 110, three columns. The small
      // addition keeps rounding from losing a column that fits exactly. A step of zero or less
      // gives one column instead of a bad division.
      cols = stepX > 0 ? std::max(1, static_cast<int>(std::floor((innerW + spacing.x + 1e-3f) / stepX))) : 1;
      cols = std::min(cols, std::max(1, n));
      rows = std::max(1, (n + cols - 1) / cols);
    } else {
      rows = stepY > 0 ? std::max(1, static_cast<int>(std::floor((innerH + spacing.y + 1e-3f) / stepY))) : 1;
      rows = std::min(rows, std::max(1, n));
      cols = std::max(1, (n + rows - 1) / rows);
    }
  }
  float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
  float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  preferred_ = {padding.left + padding.right + blockW, padding.top + padding.bottom + blockH};
  int a = static_cast<int>(childAlignment);
  // The alignment counts row by row through a 3 by 3 table: value 5 has remainder 2 and quotient
  // 1, so the block goes right and to the middle. The integer division must happen before the
  // product with 0.5.
  float offX = padding.left + (innerW - blockW) * ((a % 3) * 0.5f);
  float offY = padding.top + (innerH - blockH) * ((a / 3) * 0.5f);
  bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  int i = 0;
  ForLaidOutChildren(gameObject(), [&](RectTransform* rt) {
    int col, row;
    if (startAxis == Axis::Horizontal) {
      col = i % cols;
      row = i / cols;
    } else {
      row = i % rows;
      col = i / rows;
    }
    // Mirrors within the full grid, so with three columns and a right-hand start corner child 0
    // lands in column 2 and an incomplete last row leaves its gap on the left.
    if (flipX) col = cols - 1 - col;
    if (flipY) row = rows - 1 - row;
    Place(rt, offX + col * (cellSize.x + spacing.x), offY + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    ++i;
  });
}

const FieldTable& GridLayoutGroup::Schema() {
  static const FieldTable table = FieldTable::Of<GridLayoutGroup>()
                                      .Include(LayoutGroup::Schema())
                                      .Field("cellSize", &GridLayoutGroup::cellSize)
                                      .Field("spacing", &GridLayoutGroup::spacing)
                                      .Field("startCorner", &GridLayoutGroup::startCorner)
                                      .Field("startAxis", &GridLayoutGroup::startAxis)
                                      .Field("constraint", &GridLayoutGroup::constraint)
                                      .Field("constraintCount", &GridLayoutGroup::constraintCount);
  return table;
}

void HorizontalOrVerticalLayoutGroup::LayoutAlong(RectTransform* self, bool vertical) {
  Rect r = self->rect();
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  float inner[2] = {innerW, innerH};
  const int main = vertical ? 1 : 0, cross = 1 - main;
  bool control[2] = {childControlWidth, childControlHeight};
  bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

  // First pass: sizes along the main axis and the widest child across.
  float total = 0, widest = 0;
  int n = 0;
  ForLaidOutChildren(gameObject(), [&](RectTransform* rt) {
    Vector2 s = ChildSize(rt, control[0], control[1], innerW);
    total += s[main];
    widest = std::max(widest, s[cross]);
    ++n;
  });
  float gaps = n > 1 ? spacing * static_cast<float>(n - 1) : 0.0f;
  // Free space is shared equally: an inner length of 300 with three children of 60 and gaps of 15
  // leaves 90, so each grows by 30. The line is then full and alignment along it has no effect.
  // When the children overflow, nothing is shrunk.
  float extra = expand[main] && n > 0 ? std::max(0.0f, inner[main] - total - gaps) / static_cast<float>(n) : 0.0f;
  float used = total + gaps + extra * static_cast<float>(n);
  // The extra share is left out, so a fitter sizes the group to its content and not to the space
  // it already fills.
  preferred_ = vertical ? Vector2(padding.left + padding.right + widest, padding.top + padding.bottom + total + gaps)
                        : Vector2(padding.left + padding.right + total + gaps, padding.top + padding.bottom + widest);

  int a = static_cast<int>(childAlignment);
  float alignX = (a % 3) * 0.5f, alignY = (a / 3) * 0.5f;
  float align[2] = {alignX, alignY};
  float start = (main == 0 ? padding.left : padding.top) + (inner[main] - used) * align[main];
  float cursor = start;
  ForLaidOutChildren(gameObject(), [&](RectTransform* rt) {
    Vector2 s = ChildSize(rt, control[0], control[1], innerW);
    s[main] += extra;
    // Across the line a child stretches only when its size is both controlled and expanded; along
    // the line, expansion alone is enough.
    if (control[cross] && expand[cross]) s[cross] = inner[cross];
    float crossStart = (cross == 0 ? padding.left : padding.top) + (inner[cross] - s[cross]) * align[cross];
    if (vertical)
      Place(rt, crossStart, cursor, s.x, s.y);
    else
      Place(rt, cursor, crossStart, s.x, s.y);
    cursor += s[main] + spacing;
  });
}

const FieldTable& HorizontalOrVerticalLayoutGroup::Schema() {
  using H = HorizontalOrVerticalLayoutGroup;
  static const FieldTable table = FieldTable::Of<H>()
                                      .Include(LayoutGroup::Schema())
                                      .Field("spacing", &H::spacing)
                                      .Field("childControlWidth", &H::childControlWidth)
                                      .Field("childControlHeight", &H::childControlHeight)
                                      .Field("childForceExpandWidth", &H::childForceExpandWidth)
                                      .Field("childForceExpandHeight", &H::childForceExpandHeight);
  return table;
}

// LayoutIfDirty reads these two switches and does the resizing itself; an axis switched off keeps
// its current size.
const FieldTable& ContentSizeFitter::Schema() {
  static const FieldTable table = FieldTable::Of<ContentSizeFitter>()
                                      .Field("fitWidth", &ContentSizeFitter::fitWidth)
                                      .Field("fitHeight", &ContentSizeFitter::fitHeight);
  return table;
}

}  // namespace engine
