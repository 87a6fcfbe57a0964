#pragma once
// Layout groups place their active children: in a grid, a column or a row. A layout runs before
// drawing and hit tests, only when something it depends on changed (its size, its children, their
// sizes, its settings). A ContentSizeFitter on the same object resizes it to what the layout needs.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/template/EnumNames.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;
class TextMetrics;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Runs the layout when due; true when it ran. Texts are measured with `metrics`.
  bool LayoutIfDirty(TextMetrics& metrics);
  void SetDirty();
  // Size the layout needs (padding included), as of its last run.
  Vector2 preferredSize() const { return preferred_; }

  void OnEnable() override { SetDirty(); }
  static const FieldTable& Schema();

 protected:
  virtual void Layout(RectTransform* self) = 0;
  static void Place(RectTransform* child, float x, float yDown, float w, float h);
  // The size a child asks for: a text its preferred size, anything else its current rectangle.
  Vector2 ChildSize(RectTransform* rt, bool controlW, bool controlH, float availW) const;
  uint64_t Signature() const;
  Vector2 preferred_{0.0f};
  TextMetrics* metrics_ = nullptr;  // while a layout runs

 private:
  bool dirty_ = true;
  uint64_t signature_ = 0;
};

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing{0.0f};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  static const FieldTable& Schema();

 protected:
  void Layout(RectTransform* self) override;
};

template <>
struct EnumNames<GridLayoutGroup::Corner> {
  static constexpr const char* names[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
};
template <>
struct EnumNames<GridLayoutGroup::Axis> {
  static constexpr const char* names[] = {"Horizontal", "Vertical"};
};
template <>
struct EnumNames<GridLayoutGroup::Constraint> {
  static constexpr const char* names[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  static const FieldTable& Schema();

 protected:
  void LayoutAlong(RectTransform* self, bool vertical);
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 protected:
  void Layout(RectTransform* self) override { LayoutAlong(self, true); }
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 protected:
  void Layout(RectTransform* self) override { LayoutAlong(self, false); }
};

class ContentSizeFitter final : public Component {
 public:
  bool fitWidth = false;
  bool fitHeight = false;
  static const FieldTable& Schema();
};

}  // namespace engine
