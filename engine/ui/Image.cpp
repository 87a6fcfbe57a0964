/*
 * Turns sprites, whole textures and free triangle meshes into draw items, and decides which
 * touches land on them. Each Populate works in local space, sends its points through the context's
 * matrix and appends one item to the shared list, or none when there is nothing to draw. SameLook
 * and KeepLook pair up: one stores the fields that shape the drawing, the other compares them
 * later, so a field added to a drawing belongs in both. Images find their sprite through a small
 * cache tied to the registry's version.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/template/FieldTable.h"

namespace engine {
namespace {

// A point on the square [-1, 1]^2 at an angle (degrees, counter-clockwise from +x).
Vector2 OnSquare(float degrees) {
  float a = degrees * kDeg2Rad;
  float c = std::cos(a), s = std::sin(a);
  // Dividing by the larger component pushes the point of the circle out to the square's edge: 45
  // degrees gives (1, 1), 0 degrees gives (1, 0). The divisor is at least about 0.707, so it
  // cannot be zero.
  float m = std::max(std::abs(c), std::abs(s));
  return {c / m, s / m};
}

// Fills `out` (local unit coordinates 0..1) with the fan of a radial fill; returns the count.
int RadialFan(float amount, int origin, bool clockwise, Vector2 out[8]) {
  static const float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  float start = kStart[((origin % 4) + 4) % 4];
  float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
  int n = 0;
  out[n++] = {0.5f, 0.5f};
  auto push = [&](float deg) {
    Vector2 p = OnSquare(deg);
    out[n++] = {p.x * 0.5f + 0.5f, p.y * 0.5f + 0.5f};
  };
  push(start);
  // Corners sit at 45 + 90k degrees; add those the sweep passes.
  float end = start + sweep;
  // A quarter from the top, clockwise: start 90, end 0, first corner 45. The fan is the centre,
  // (0.5, 1), (1, 1) and (1, 0.5), four points. Less than a full turn passes at most four corners,
  // which makes seven points; the limit on n keeps the closing push inside the eight slots.
  if (clockwise) {
    for (float corner = std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f; corner > end && n < 7; corner -= 90.0f)
      if (corner < start) push(corner);
  } else {
    for (float corner = std::ceil((start - 45.0f) / 90.0f) * 90.0f + 45.0f; corner < end && n < 7; corner += 90.0f)
      if (corner > start) push(corner);
  }
  push(end);
  return n;
}

}  // namespace

const Sprite* Image::FindSprite() const {
  if (sprite_.empty()) return nullptr;
  Engine* e = engine();
  return FindSprite(e ? e->Get<SpriteRegistry>() : nullptr);
}

const Sprite* Image::FindSprite(const SpriteRegistry* reg) const {
  if (sprite_.empty() || !reg) return nullptr;
  // A lookup that found nothing is kept too, so a missing sprite is not searched for again until
  // the registry's version moves. SetSprite clears spriteRegistry_, which forces a new search for
  // the new name.
  if (reg != spriteRegistry_ || reg->version() != spriteVersion_) {
    spriteFound_ = reg->Find(sprite_);
    spriteRegistry_ = reg;
    spriteVersion_ = reg->version();
  }
  return spriteFound_;
}

bool Image::SetNativeSize() {
  const Sprite* s = FindSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return false;
  rt->SetSize({s->rect.width, s->rect.height});
  return true;
}

// The hit threshold is not part of the look, since it changes which touches count and not what is
// drawn.
bool Image::SameLook() const { return Graphic::SameLook() && LookNow() == drawn_; }

void Image::KeepLook() const {
  Graphic::KeepLook();
  drawn_ = LookNow();
}

void Image::Populate(const DrawContext& ctx) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const bool filled = type == Type::Filled;
  if (filled && fillAmount_ <= 0.0f) return;
  const Rect& r = rt->rect();
  const Sprite* s = FindSprite(ctx.sprites);

  // Unit coordinates (0..1 over the rectangle) of the fan.
  Vector2 unit[8];
  int n = 4;
  unit[0] = {0, 0};
  unit[1] = {1, 0};
  unit[2] = {1, 1};
  unit[3] = {0, 1};
  if (filled && fillAmount_ < 1.0f) {
    float f = fillAmount_;
    if (fillMethod == FillMethod::Horizontal) {
      // Origin 1 anchors the fill at the far end: with f at 0.25 the strip runs from 0.75 to 1,
      // otherwise from 0 to 0.25.
      float a = fillOrigin == 1 ? 1.0f - f : 0.0f, b = fillOrigin == 1 ? 1.0f : f;
      unit[0] = {a, 0};
      unit[1] = {b, 0};
      unit[2] = {b, 1};
      unit[3] = {a, 1};
    } else if (fillMethod == FillMethod::Vertical) {
      float a = fillOrigin == 1 ? 1.0f - f : 0.0f, b = fillOrigin == 1 ? 1.0f : f;
      unit[0] = {0, a};
      unit[1] = {1, a};
      unit[2] = {1, b};
      unit[3] = {0, b};
    } else {
      n = RadialFan(f, fillOrigin, fillClockwise, unit);
    }
  }

  DrawItem& d = AddPolygon(ctx);
  d.grey = grey;
  d.vertexCount = static_cast<uint8_t>(n);
  d.texture = s ? &s->texture : nullptr;
  for (int i = 0; i < n; ++i) {
    Vector2 local{r.x + unit[i].x * r.width, r.y + unit[i].y * r.height};
    d.pos[i] = Vector2(ctx.toScreen * glm::vec4(local, 0.0f, 1.0f));
    if (s) {
      // Texture coordinates come from the same unit points as the positions, so a partial fill
      // cuts the sprite off instead of squeezing it. Local y points up while texture rows run
      // down, hence 1 - y.
      d.uv[i] = {(s->rect.x + unit[i].x * s->rect.width) / static_cast<float>(s->texture.width),
                 (s->rect.y + (1.0f - unit[i].y) * s->rect.height) / static_cast<float>(s->texture.height)};
    }
  }
}

const FieldTable& Image::Schema() {
  static const FieldTable table = FieldTable::Of<Image>()
                                      .Include(Graphic::Schema())
                                      .Field("sprite", &Image::sprite, &Image::SetSprite)
                                      .Field("imageType", &Image::type)  // "type" names the component
                                      .Field("fillMethod", &Image::fillMethod)
                                      .Field("fillOrigin", &Image::fillOrigin)
                                      .Field("fillClockwise", &Image::fillClockwise)
                                      .Field("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
                                      .Field("grey", &Image::grey)
                                      .Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
  return table;
}

bool Image::HitTest(const Vector2& local) const {
  if (!Graphic::HitTest(local)) return false;
  if (alphaHitTestMinimumThreshold <= 0.0f) return true;
  const Sprite* s = FindSprite();
  RectTransform* rt = rectTransform();
  if (!s || !s->texture.valid() || !rt) return true;
  // The point's place in the rectangle, then in the sprite's pixels (rows top to bottom).
  const Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return true;
  const float u = (local.x - r.x) / r.width;
  const float v = 1.0f - (local.y - r.y) / r.height;
  // On the rectangle's right edge u is 1, which for a sprite touching the texture's border lands
  // one pixel past the last column; the clamp brings it back. The same holds for rows.
  const int px = std::clamp(static_cast<int>(s->rect.x + u * s->rect.width), 0, s->texture.width - 1);
  const int py = std::clamp(static_cast<int>(s->rect.y + v * s->rect.height), 0, s->texture.height - 1);
  const uint8_t* pixels = s->texture.data();
  if (!pixels) return true;
  // Four bytes a pixel, alpha last. With a threshold of 0.5 an alpha byte of 128 hits and 127 does
  // not.
  const uint8_t alpha = pixels[(static_cast<size_t>(py) * s->texture.width + px) * 4 + 3];
  return static_cast<float>(alpha) / 255.0f >= alphaHitTestMinimumThreshold;
}

void RawImage::Populate(const DrawContext& ctx) const {
  const size_t before = ctx.list.items.size();
  Graphic::Populate(ctx);  // the rectangle, corners counter-clockwise from bottom-left
  // Without a RectTransform the base adds no item, and back() would then be another graphic's item
  // or none at all.
  if (ctx.list.items.size() == before) return;
  DrawItem& d = ctx.list.items.back();
  d.texture = texture.valid() ? &texture : nullptr;
  const Vector2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i)
    d.uv[i] = {uvRect.x + unit[i].x * uvRect.width, uvRect.y + (1.0f - unit[i].y) * uvRect.height};
}

bool RawImage::SameLook() const {
  // Pixels are compared by address and size, not by content.
  return Graphic::SameLook() && texture.pixels == drawnPixels_ && texture.width == drawnWidth_ &&
         texture.height == drawnHeight_ && uvRect == drawnUv_;
}

void RawImage::KeepLook() const {
  Graphic::KeepLook();
  drawnPixels_ = texture.pixels;
  drawnWidth_ = texture.width;
  drawnHeight_ = texture.height;
  drawnUv_ = uvRect;
}

bool MeshGraphic::SameLook() const {
  return Graphic::SameLook() && vertices == drawnVertices_ && indices == drawnIndices_;
}

// Copied into storage kept from the last time, so an unchanged mesh allocates nothing here.
void MeshGraphic::KeepLook() const {
  Graphic::KeepLook();
  drawnVertices_.assign(vertices.begin(), vertices.end());
  drawnIndices_.assign(indices.begin(), indices.end());
}

void MeshGraphic::SetRectangleWithHole(const Rect& o, const Rect& h) {
  // Vertices 0 to 3 are the outer corners and 4 to 7 the hole's, both counter-clockwise from the
  // minimum corner, so corner k of the hole sits at k + 4. The index list depends on this order.
  vertices = {o.min(), {o.x + o.width, o.y}, o.max(), {o.x, o.y + o.height},
              h.min(), {h.x + h.width, h.y}, h.max(), {h.x, h.y + h.height}};
  // Four quads around the hole: bottom, right, top, left.
  indices = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
  raycastFilter = [h](Vector2 p) { return !h.Contains(p); };
}

void MeshGraphic::Populate(const DrawContext& ctx) const {
  if (indices.size() < 3) return;
  DrawList& list = ctx.list;
  DrawItem& d = list.items.emplace_back();
  d.kind = DrawItem::Kind::Mesh;
  d.source = this;
  d.color = EffectiveColor(ctx.alpha);
  // The item records where its share of the list's common arrays begins. The indices are copied
  // unshifted, so they count from this mesh's own first vertex and not from the start of
  // meshVertices.
  d.first = static_cast<uint32_t>(list.meshVertices.size());
  d.count = static_cast<uint32_t>(vertices.size());
  d.firstIndex = static_cast<uint32_t>(list.meshIndices.size());
  for (const Vector2& p : vertices) list.meshVertices.push_back(Vector2(ctx.toScreen * glm::vec4(p, 0.0f, 1.0f)));
  // Whole triangles of valid indices only.
  for (uint32_t i : indices)
    if (i < vertices.size()) list.meshIndices.push_back(static_cast<int>(i));
  // The division drops a trailing incomplete triangle: with firstIndex 30 and 37 indices in the
  // list, seven are this mesh's, six stay and the size becomes 36.
  list.meshIndices.resize(d.firstIndex + (list.meshIndices.size() - d.firstIndex) / 3 * 3);
  d.indexCount = static_cast<uint32_t>(list.meshIndices.size()) - d.firstIndex;
}

bool MeshGraphic::HitTest(const Vector2& local) const {
  if (!Graphic::HitTest(local)) return false;
  return !raycastFilter || raycastFilter(local);
}

}  // namespace engine
