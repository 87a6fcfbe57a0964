/*
 * Draws an element as one flat quad over its rectangle and tells whether a local point lies inside
 * it. Derived graphics start from AddPolygon, whose item already carries colour and source;
 * without a RectTransform nothing is drawn or hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return gameObject()->transform()->asRect(); }

Color Graphic::EffectiveColor(float alpha) const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * alpha};
}

DrawItem& Graphic::AddPolygon(const DrawContext& ctx) const {
  DrawItem& d = ctx.list.items.emplace_back();
  d.kind = DrawItem::Kind::Polygon;
  d.source = this;
  d.color = EffectiveColor(ctx.alpha);
  return d;
}

void Graphic::Populate(const DrawContext& ctx) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect& r = rt->rect();
  DrawItem& d = AddPolygon(ctx);
  d.vertexCount = 4;
  // Corners run counter-clockwise from the bottom-left. RawImage::Populate writes its texture
  // coordinates in this same order and relies on this method adding at most one item.
  Vector2 c[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  for (int i = 0; i < 4; ++i) d.pos[i] = Vector2(ctx.toScreen * glm::vec4(c[i], 0.0f, 1.0f));
}

bool Graphic::HitTest(const Vector2& local) const {
  RectTransform* rt = rectTransform();
  return rt && rt->rect().Contains(local);
}

const FieldTable& Graphic::Schema() {
  static const FieldTable table =
      FieldTable::Of<Graphic>().Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  return table;
}

}  // namespace engine
