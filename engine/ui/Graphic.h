#pragma once
// Base of everything the user interface draws: a colour, a raycast-target flag and the geometry
// it adds to the frame's draw list.
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class RectTransform;
class SpriteRegistry;
class TextMetrics;

// What a graphic draws with: the frame's list, its local-to-screen matrix, the product of the
// enclosing canvas groups' alphas, and the engine's sprites (null when none) and text metrics.
struct DrawContext {
  DrawList& list;
  const glm::mat4& toScreen;
  float alpha;
  const SpriteRegistry* sprites;
  TextMetrics& metrics;
};

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  const Color& GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }
  void SetAlpha(float a) { color.a = a; }
  RectTransform* rectTransform() const;

  // Adds this graphic's drawing to the list.
  virtual void Populate(const DrawContext& ctx) const;
  // Whether a point in local space (relative to the pivot) hits: inside the rectangle by default.
  // A hit always lies inside the rectangle; the raycast looks no further than it.
  virtual bool HitTest(const Vector2& local) const;

  // Tint set by the selectable that drives this graphic (pressed, disabled), multiplied with colour.
  void SetTint(const Color& tint) { tint_ = tint; }
  Color EffectiveColor(float alpha) const;

  static const FieldTable& Schema();

 protected:
  // A polygon item with this graphic's colour, its source set.
  DrawItem& AddPolygon(const DrawContext& ctx) const;
  Color tint_{1, 1, 1, 1};
};

}  // namespace engine
