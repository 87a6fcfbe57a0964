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

  // Whether the fields that shape this graphic's drawing still hold what they held when it was
  // last drawn. The screens write colours, fills and the like directly, so the canvas compares
  // them instead of being told; what moves, resizes or restructures raises the tree's marks.
  bool LooksAsDrawn() const { return drawnLook_ && enabled() && !IsDestroying() && SameLook(); }
  // Notes those fields as drawn.
  void NoteDrawn() const {
    drawnLook_ = true;
    KeepLook();
  }

 protected:
  // A polygon item with this graphic's colour, its source set.
  DrawItem& AddPolygon(const DrawContext& ctx) const;
  // The look's fields against those kept when last drawn, and keeping them; a graphic with more
  // fields to its look compares them too.
  virtual bool SameLook() const { return color == drawnColor_ && tint_ == drawnTint_; }
  virtual void KeepLook() const {
    drawnColor_ = color;
    drawnTint_ = tint_;
  }
  Color tint_{1, 1, 1, 1};

 private:
  mutable Color drawnColor_, drawnTint_;
  mutable bool drawnLook_ = false;
};

}  // namespace engine
