/*
 * Turns markers and particles into screen triangles in a DrawList. A shape is opened with Begin,
 * filled with polygons that are moved to view space, clipped at the near plane and projected, and
 * closed with End, which drops it if nothing survived. Add rejects what cannot show, then picks
 * the builder for the marker's shape. Labels attach to the last shape in the list, so they follow
 * End directly, and Finish comes last because it reorders the shapes.
 */
#include "engine/render/WorldView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/VisualMarker.h"

namespace engine {
namespace {

constexpr int kMaxPolygon = 72;  // a clipped polygon of up to 64 points stays within this

// Keeps the alpha of the first colour: mixing fully with white gives white at c's own
// transparency.
Color Mix(const Color& c, const Color& with, float t) {
  return {math::Lerp(c.r, with.r, t), math::Lerp(c.g, with.g, t), math::Lerp(c.b, with.b, t), c.a};
}
// Scales the alpha rather than setting it, so a fading marker's pieces fade with it: 0.5 scaled by
// 0.3 gives 0.15.
Color WithAlpha(Color c, float a) {
  c.a *= a;
  return c;
}
// cos and sin of k/n of a turn, k = 0..n (the last equals the first), made once per count.
template <int N>
const std::array<Vector2, N + 1>& Circle() {
  static const std::array<Vector2, N + 1> table = [] {
    std::array<Vector2, N + 1> t;
    for (int k = 0; k <= N; ++k) {
      // The remainder makes the last entry the same floats as the first, so a ring's last quad
      // meets its first without a gap.
      const float a = 2.0f * kPi * static_cast<float>(k % N) / static_cast<float>(N);
      t[k] = {std::cos(a), std::sin(a)};
    }
    return t;
  }();
  return table;
}
// A count without a table of its own gets the 32-point one, so a loop must not run past that.
// Callers with a free count pass it through Segments first.
const Vector2* CircleOf(int n) {
  switch (n) {
    case 16: return Circle<16>().data();
    case 24: return Circle<24>().data();
    case 36: return Circle<36>().data();
    default: return Circle<32>().data();
  }
}
// Rounds up to a count that has a table, so 20 becomes 24, and stops at 36, the size of the point
// arrays in the disc builders.
int Segments(int wanted) { return wanted <= 16 ? 16 : wanted <= 24 ? 24 : wanted <= 32 ? 32 : 36; }

// The horizontal direction of a vector at unit length. One that is nearly vertical has none and
// yields the z axis, so callers can rely on a unit result.
Vector3 Flat(const Vector3& v) {
  Vector3 f(v.x, 0.0f, v.z);
  float len = glm::length(f);
  return len > 1e-5f ? f / len : Vector3(0, 0, 1);
}

}  // namespace

// start_ remembers how many shapes the list already held, so that Finish leaves those in place.
WorldView::WorldView(DrawList& list, const CameraProjection& view, double now)
    : list_(list), view_(view), now_(now), start_(list.shapes.size()) {
  // The conjugate of a unit quaternion is its inverse, which turns the view's inverse rotation
  // back into the camera's own.
  const Quaternion rotation = glm::conjugate(view.inverseRotation);
  Vector3 right = rotation * math::Right();
  // Flattened so that figures built along it stand upright however the camera is pitched or
  // rolled; a right vector that is vertical falls back to the world's.
  right.y = 0;
  cameraRight_ = glm::length(right) > 1e-5f ? glm::normalize(right) : math::Right();
  const float tanHalf = std::max(view.tanHalfFov, 1e-6f);
  // Pixels per world unit at depth 1: a height of 720 with tanHalfFov 0.5 gives 720. The width
  // cancels out of the horizontal value, so both agree for ordinary view sizes.
  pixelsPerY_ = view.height * 0.5f / tanHalf;
  pixelsPerX_ = view.width * 0.5f / (tanHalf * view.width / std::max(view.height, 1e-6f));
}

// Length on screen of a world length facing the camera. In perspective half the view's height
// spans depth times tanHalfFov: one unit at depth 10, with tanHalfFov 0.5 and a height of 720,
// covers 1 / 5 of 360, or 72 pixels. The depth is kept above zero so that a point at or behind the
// eye gives a finite, positive size.
float WorldView::PixelsOf(float worldLength, float depth) const {
  if (view_.orthographic) return worldLength / std::max(view_.orthographicSize, 1e-6f) * view_.height * 0.5f;
  return worldLength / (std::max(depth, 1e-3f) * view_.tanHalfFov) * view_.height * 0.5f;
}

// Tests a bounding sphere against the view, erring towards showing. There is no test against a far
// plane, and an orthographic view does not test depth at all, in line with the polygon clipping,
// which then cuts nothing.
bool WorldView::InView(const Vector3& centre, float radius) const {
  constexpr float kLabelRoom = 200.0f;  // pixels a label may reach beyond its shape
  const Vector3 v = view_.ToView(centre);
  const float aspect = view_.width / std::max(view_.height, 1e-6f);
  if (view_.orthographic) {
    const float halfH = std::max(view_.orthographicSize, 1e-6f);
    // Turns the label's pixels into world units: with a half height of 5 on 720 pixels, 200 pixels
    // are about 2.8 units.
    const float r = radius + kLabelRoom * halfH * 2.0f / std::max(view_.height, 1.0f);
    return std::abs(v.x) - r <= halfH * aspect && std::abs(v.y) - r <= halfH;
  }
  if (v.z + radius < view_.nearPlane) return false;  // wholly behind the near plane
  // Against the four side planes through the eye (x = ±z tx, y = ±z ty), the sphere grown by the
  // label's room at its far side.
  const float r = radius + kLabelRoom * std::max(v.z + radius, view_.nearPlane) / pixelsPerY_;
  const float ty = view_.tanHalfFov, tx = ty * aspect;
  // Scales the plane expressions to true distances so they compare with r; the absolute values
  // test left with right and top with bottom at once.
  const float nx = 1.0f / std::sqrt(1.0f + tx * tx), ny = 1.0f / std::sqrt(1.0f + ty * ty);
  return (std::abs(v.x) - v.z * tx) * nx <= r && (std::abs(v.y) - v.z * ty) * ny <= r;
}

// Bounds each shape by a sphere before any geometry is made. A builder that comes to draw further
// out needs a larger radius here, or its shape vanishes at the screen's edge while part of it
// should still show.
bool WorldView::MayShow(const VisualMarker& m, Vector3 travelled) const {
  const Transform* t = m.transform();
  const Vector3 s = glm::abs(t->lossyScale());
  const float big = std::max({s.x, s.y, s.z});
  const Vector3 at = t->position() + travelled;
  switch (m.shape) {
    case VisualMarker::Shape::Ground: return true;
    case VisualMarker::Shape::Figure:
    case VisualMarker::Shape::Shrine: {
      // A lunge, a fall, a boss's ring and a skill's glow all stay within this.
      const float height = std::max(m.height * s.y, 0.1f), across = std::max(s.x, s.z) * m.size;
      // For a height of 1.8 and a width of 1 the sphere sits 0.9 above the feet with a radius of
      // 2.7 + 2 = 4.7.
      return InView(at + Vector3(0.0f, height * 0.5f, 0.0f), height * 1.5f + across * 2.0f);
    }
    case VisualMarker::Shape::Bullet:
    case VisualMarker::Shape::Goods: return InView(at, big * m.size * 1.5f + 0.5f);
    case VisualMarker::Shape::Portal: return InView(at, big * m.size * 1.5f + 0.5f);
    // Size is a diameter, so this is generous for round shapes; the length covers lines that reach
    // forward from the object.
    default: return InView(at, (m.size + m.length) * big + 0.5f);
  }
}

// Fills the strip between two rims of n + 1 world points each; a closed ring repeats its first
// point at the end. Without an open shape it does nothing.
void WorldView::Band(const Vector3* outerRim, const Vector3* innerRim, int n) {
  if (current_ == SIZE_MAX || n < 1) return;
  std::array<Vector3, 37> outer, inner;
  // The arrays hold 37 points, enough for 36 segments.
  n = std::min(n, 36);
  bool inFront = true;
  // An orthographic view has no near cut here, so the limit lies beyond any real depth.
  const float near = view_.orthographic ? -1e30f : view_.nearPlane;
  for (int i = 0; i <= n; ++i) {
    outer[i] = view_.ToView(outerRim[i]);
    inner[i] = view_.ToView(innerRim[i]);
    inFront = inFront && outer[i].z >= near && inner[i].z >= near;
  }
  if (!inFront) {
    // Cut by the near plane: each quad is clipped on its own.
    for (int i = 0; i < n; ++i) {
      const Vector3 q[4] = {outer[i], outer[i + 1], inner[i + 1], inner[i]};
      ViewPolygon(q, 4);
    }
    return;
  }
  // The same triangles as quads one by one (a fan from each quad's first outer point), over
  // shared points: outer rim first, then the inner one.
  WorldShape& shape = list_.shapes[current_];
  // Indices count from the shape's own first vertex, not from the start of the list, so points
  // added by earlier calls for this shape must be skipped.
  const int base = static_cast<int>(list_.worldVertices.size() - shape.first);
  // Sharing points makes 74 vertices of a 36-segment ring instead of 144. Position, alpha and
  // texture coordinate are parallel arrays and must grow together.
  for (const auto* rim : {&outer, &inner})
    for (int i = 0; i <= n; ++i) {
      const Vector3 p = view_.ViewToScreen((*rim)[i]);
      list_.worldVertices.emplace_back(p.x, p.y);
      list_.worldAlpha.push_back(1.0f);
      list_.worldUv.emplace_back(0.0f);
    }
  // With base 0 and 36 segments the inner rim starts at 37, so the first quad is 0, 1, 38, 37 and
  // its triangles are 0, 1, 38 and 0, 38, 37.
  const int in = base + n + 1;
  for (int i = 0; i < n; ++i) {
    const int q[4] = {base + i, base + i + 1, in + i + 1, in + i};
    list_.worldIndices.insert(list_.worldIndices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
  }
}

// Opens a shape and records where its vertices and indices start. Its range must stay contiguous,
// so End has to come before the next Begin. The anchor supplies the depth for sorting and the
// screen centre for labels; the radius describes the shape's size and creates no geometry.
void WorldView::Begin(WorldShape::Kind kind, uint8_t layer, const Color& color, const Vector3& anchor,
                      float worldRadius) {
  WorldShape& s = list_.shapes.emplace_back();
  s.kind = kind;
  s.layer = layer;
  s.color = color;
  const Vector3 screen = view_.ToScreen(anchor);
  s.centre = {screen.x, screen.y};
  s.depth = screen.z;
  s.radius = PixelsOf(worldRadius, screen.z);
  s.first = static_cast<uint32_t>(list_.worldVertices.size());
  s.firstIndex = static_cast<uint32_t>(list_.worldIndices.size());
  // Counts up with every shape, so pieces of equal depth keep the order in which they were built.
  s.order = order_++;
  // Lets label code tell whether the last shape in the list belongs to its own marker.
  s.source = source_;
  current_ = list_.shapes.size() - 1;
}

// Clips a polygon given in view space, projects it and adds it to the open shape. Clipping comes
// before projection because dividing by a depth at or behind the eye would fling points across the
// screen.
void WorldView::ViewPolygon(const Vector3* in, int n, const Vector2* uv) {
  if (current_ == SIZE_MAX || n < 3) return;
  // Keep what lies beyond the near plane (Sutherland-Hodgman against one plane).
  std::array<Vector3, kMaxPolygon> kept;
  std::array<Vector2, kMaxPolygon> keptUv;
  int m = 0;
  const float near = view_.orthographic ? -1e30f : view_.nearPlane;
  // One edge can add two points, hence the room for two in the loop's limit.
  for (int i = 0; i < n && m + 2 < kMaxPolygon; ++i) {
    const Vector3& a = in[i];
    const Vector3& b = in[(i + 1) % n];
    const bool aIn = a.z >= near, bIn = b.z >= near;
    const Vector2 ua = uv ? uv[i] : Vector2(0.0f), ub = uv ? uv[(i + 1) % n] : Vector2(0.0f);
    if (aIn) {
      keptUv[m] = ua;
      kept[m++] = a;
    }
    if (aIn != bIn) {
      // The ends lie on different sides, so the divisor is not zero. With near 1 and depths 3 and
      // 0, t is 2/3. The texture coordinate is cut at the same fraction so the picture does not
      // shift; a triangle with one corner behind the plane becomes a quad.
      const float t = (near - a.z) / (b.z - a.z);
      keptUv[m] = ua + (ub - ua) * t;
      kept[m++] = a + (b - a) * t;
    }
  }
  // Nothing usable is in front of the plane, so no vertices are added and End can drop a shape
  // that stays empty.
  if (m < 3) return;
  WorldShape& s = list_.shapes[current_];
  const int base = static_cast<int>(list_.worldVertices.size() - s.first);
  for (int i = 0; i < m; ++i) {
    const Vector3 p = view_.ViewToScreen(kept[i]);
    list_.worldVertices.emplace_back(p.x, p.y);
    list_.worldAlpha.push_back(1.0f);
    list_.worldUv.push_back(keptUv[i]);
  }
  // A fan around the first kept point: four points give the triangles 0, 1, 2 and 0, 2, 3.
  for (int i = 1; i + 1 < m; ++i) {
    list_.worldIndices.push_back(base);
    list_.worldIndices.push_back(base + i);
    list_.worldIndices.push_back(base + i + 1);
  }
}

void WorldView::Polygon(const Vector3* world, int n, const Vector2* uv) {
  std::array<Vector3, kMaxPolygon> view;
  // Points beyond the 36th are ignored, which leaves room for those the clipping adds.
  n = std::min(n, kMaxPolygon / 2);
  for (int i = 0; i < n; ++i) view[i] = view_.ToView(world[i]);
  ViewPolygon(view.data(), n, uv);
}

// Closes the open shape by counting what was added since Begin. A second call finds nothing open
// and returns.
void WorldView::End() {
  if (current_ == SIZE_MAX) return;
  WorldShape& s = list_.shapes[current_];
  s.count = static_cast<uint32_t>(list_.worldVertices.size()) - s.first;
  // Every polygon adds vertices and indices together, so a shape without indices leaves no stray
  // vertices when it is removed. The last shape is then an older one, possibly another marker's,
  // which is why callers compare the source before labelling.
  s.indexCount = static_cast<uint32_t>(list_.worldIndices.size()) - s.firstIndex;
  // Wholly behind the camera: nothing to draw, and its label would land mirrored.
  if (s.indexCount == 0) list_.shapes.pop_back();
  // Marks that no shape is open, so drawing calls before the next Begin are ignored.
  current_ = SIZE_MAX;
}

// Attaches text to the last shape in the list, so it must run before Finish sorts. Label and state
// are stored as one stretch: "Boss" and "idle" become "Boss idle", nine characters long.
void WorldView::Label(std::string_view label, std::string_view state, const Vector2& topCentre) {
  if (list_.shapes.empty() || (label.empty() && state.empty())) return;
  WorldShape& s = list_.shapes.back();
  s.labelStart = list_.AddText(label);
  if (!label.empty() && !state.empty()) list_.AddText(" ");
  list_.AddText(state);
  s.labelLength = static_cast<uint32_t>(list_.text.size()) - s.labelStart;
  s.labelAt = topCentre;
}

// A disc lying flat in the world, which the camera's angle squeezes to an ellipse.
void WorldView::Disc(const Vector3& c, float r, int segments) {
  std::array<Vector3, 36> pts;
  segments = Segments(segments);
  const Vector2* unit = CircleOf(segments);
  for (int i = 0; i < segments; ++i) pts[i] = c + Vector3(unit[i].x * r, 0.0f, unit[i].y * r);
  Polygon(pts.data(), segments);
}

void WorldView::ViewDisc(const Vector3& c, float r, int segments) {
  const Vector3 v = view_.ToView(c);
  std::array<Vector3, 36> pts;
  segments = Segments(segments);
  const Vector2* unit = CircleOf(segments);
  // The offsets are added after the move to view space, at constant depth, so the disc faces the
  // camera from every side.
  for (int i = 0; i < segments; ++i) pts[i] = v + Vector3(unit[i].x * r, unit[i].y * r, 0.0f);
  ViewPolygon(pts.data(), segments);
}

// A ring facing the camera, made of separate quads that are each clipped on their own; the last
// quad reads the table's extra closing entry.
void WorldView::ViewRing(const Vector3& c, float outer, float inner, int segments) {
  const Vector3 v = view_.ToView(c);
  segments = Segments(segments);
  const Vector2* unit = CircleOf(segments);
  for (int i = 0; i < segments; ++i) {
    const Vector2 a = unit[i], b = unit[i + 1];
    const Vector3 q[4] = {v + Vector3(a * outer, 0), v + Vector3(b * outer, 0), v + Vector3(b * inner, 0),
                          v + Vector3(a * inner, 0)};
    ViewPolygon(q, 4);
  }
}

// Makes the shapes of one marker. Lifetime, transparency, effect clock and visibility are checked
// first, so a marker that cannot show costs no geometry.
void WorldView::Add(const VisualMarker& m) {
  Color c = m.color;
  if (m.duration > 0) {
    const double age = now_ - m.enabledAt();
    if (age >= m.duration) return;
    // A duration of 4 shows fully for 3 seconds, is at half alpha at 3.5 and gone at 4.
    const double fadeFrom = m.duration * 0.75;
    if (age > fadeFrom) c.a *= static_cast<float>(1.0 - (age - fadeFrom) / (m.duration - fadeFrom));
  }
  if (c.a <= 0.0f) return;
  const VisualMarker::Travel travel = m.TravelAt(now_);
  if (!travel.shown) return;
  // Kept for the builders, which read the offset and the effect's clock from here.
  travel_ = travel;
  if (!MayShow(m, travel.offset)) return;
  source_ = &m;
  // Remembered as an index because the vector may move as it grows. Everything from here on is
  // this marker's, so its look tints all of its pieces and no earlier marker's.
  const size_t first = list_.shapes.size();
  switch (m.shape) {
    case VisualMarker::Shape::Ground: Ground(m, c); break;
    case VisualMarker::Shape::Figure: Figure(m, c); break;
    case VisualMarker::Shape::Bullet:
    case VisualMarker::Shape::Goods: Small(m, c); break;
    case VisualMarker::Shape::Portal: Portal(m, c); break;
    case VisualMarker::Shape::Shrine: Shrine(m, c); break;
    default: Decal(m, c); break;
  }
  // The model's material shows on every piece of its stand-in (the white flash, the dissolve).
  if (m.look)
    for (size_t i = first; i < list_.shapes.size(); ++i) m.look->ApplyLook(list_.shapes[i]);
  // Shapes made outside Add, such as particles, must not carry the last marker as their source or
  // inherit its move.
  source_ = nullptr;
  travel_ = {};
}

// Opens one shape for a whole batch of particles; the caller adds them with Particle and closes
// with End. The batch shares one colour and is sorted as a unit by the anchor's depth, while each
// particle keeps its own alpha.
void WorldView::BeginParticles(const Vector3& anchor, const Color& color, bool square) {
  squareParticles_ = square;
  Begin(square ? WorldShape::Kind::Box : WorldShape::Kind::Circle, 2, color, anchor, 0.0f);
}

void WorldView::Particle(const Vector3& at, float radius, float alpha) {
  if (alpha <= 0.0f || current_ == SIZE_MAX) return;
  const Vector3 v = view_.ToView(at);
  // Too small to clip: one wholly in front of the near plane is projected once, its corners laid
  // out in pixels; one reaching behind it is left out.
  Vector2 c;
  float r;
  if (view_.orthographic) {
    const Vector3 p = view_.ViewToScreen(v);
    c = {p.x, p.y};
    r = PixelsOf(radius, v.z);
  } else {
    if (v.z - radius < view_.nearPlane) return;
    // ViewToScreen and PixelsOf with one division (there are thousands of particles a frame).
    const float inv = 1.0f / v.z;
    // With 720 pixels per unit at depth 1 and a 1280 by 720 view, a point at (1, 0.5, 10) lands at
    // (712, 396). Screen y grows upwards.
    c = {v.x * inv * pixelsPerX_ + view_.width * 0.5f, v.y * inv * pixelsPerY_ + view_.height * 0.5f};
    r = radius * inv * pixelsPerY_;
  }
  const WorldShape& s = list_.shapes[current_];
  const int base = static_cast<int>(list_.worldVertices.size() - s.first);
  if (squareParticles_) {
    list_.worldVertices.insert(list_.worldVertices.end(),
                               {{c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}});
  } else {
    // A round particle is drawn as a diamond, which needs four points and two triangles just like
    // a square one.
    list_.worldVertices.insert(list_.worldVertices.end(), {{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}});
  }
  // One alpha and one texture coordinate for each of the four corners keep the vertex arrays in
  // step.
  list_.worldAlpha.insert(list_.worldAlpha.end(), {alpha, alpha, alpha, alpha});
  list_.worldUv.insert(list_.worldUv.end(), 4, Vector2(0.0f));
  list_.worldIndices.insert(list_.worldIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Draws the ground as a textured grid when its sprite is found and valid, else as a plain quad
// with a checkerboard on top. All points go through the transform, so the object's rotation and
// scale apply.
void WorldView::Ground(const VisualMarker& m, const Color& c) {
  const Transform* t = m.transform();
  const float e = std::max(m.size, 1.0f);
  if (const Sprite* sprite = m.FindSprite(); sprite && sprite->texture.valid()) {
    // The theme's texture, one copy per tile: small tiles keep the texture's perspective close.
    const float tw = static_cast<float>(sprite->texture.width), th = static_cast<float>(sprite->texture.height);
    // Pixels become fractions of the texture: a region 128 wide at x 0 in a 256-wide texture spans
    // 0 to 0.5. Using one quad per copy lets a region of an atlas repeat without its neighbours
    // showing.
    const Vector2 u0(sprite->rect.x / tw, sprite->rect.y / th);
    const Vector2 u1((sprite->rect.x + sprite->rect.width) / tw, (sprite->rect.y + sprite->rect.height) / th);
    // The texture's rows run downwards, so the corners at the low z edge take the region's bottom
    // row.
    const Vector2 uv[4] = {{u0.x, u1.y}, {u1.x, u1.y}, {u1.x, u0.y}, {u0.x, u0.y}};
    // Fully white, so the texture keeps its own colours and only the marker's alpha carries over.
    Begin(WorldShape::Kind::Ground, 0, Mix(c, Color::White(), 1.0f), t->position(), e);
    // Points into the registry's sprite, so the list should be drawn before that sprite is
    // replaced or removed.
    list_.shapes[current_].texture = &sprite->texture;
    // A half extent of 20 with tiles of 4 units gives 10 copies a side. At 100 the wanted 50 are
    // cut to 24, each stretched to about 8.3 units, which limits the ground to 576 quads.
    const int tiles = std::clamp(static_cast<int>(std::ceil(2.0f * e / std::max(m.tile, 0.5f))), 1, 24);
    const float step = 2.0f * e / static_cast<float>(tiles);
    for (int i = 0; i < tiles; ++i)
      for (int k = 0; k < tiles; ++k) {
        const float x = -e + static_cast<float>(i) * step, z = -e + static_cast<float>(k) * step;
        const Vector3 tile[4] = {t->TransformPoint({x, 0, z}), t->TransformPoint({x + step, 0, z}),
                                 t->TransformPoint({x + step, 0, z + step}), t->TransformPoint({x, 0, z + step})};
        Polygon(tile, 4, uv);
      }
    End();
    return;
  }
  Begin(WorldShape::Kind::Ground, 0, c, t->position(), e);
  const Vector3 quad[4] = {t->TransformPoint({-e, 0, -e}), t->TransformPoint({e, 0, -e}), t->TransformPoint({e, 0, e}),
                           t->TransformPoint({-e, 0, e})};
  Polygon(quad, 4);
  End();
  // Without its texture: a checkerboard of 2-unit tiles still shows the ground's perspective and
  // the fighters' motion.
  Begin(WorldShape::Kind::Ground, 0, Mix(c, Color::White(), 0.08f), t->position(), e);
  // A half extent of 20 gives indices -10 to 9, from -20 to 20 units. A half extent of 1 gives no
  // tiles and End drops the empty shape; above 60 the board covers only the middle 120 units.
  const int tiles = std::min(static_cast<int>(e), 60);
  for (int i = -tiles / 2; i < tiles / 2; ++i)
    for (int k = -tiles / 2; k < tiles / 2; ++k) {
      // Leaves out every other tile; the lowest bit also tells odd from even for negative sums.
      if (((i + k) & 1) != 0) continue;
      const float x = static_cast<float>(i) * 2.0f, z = static_cast<float>(k) * 2.0f;
      const Vector3 tile[4] = {t->TransformPoint({x, 0, z}), t->TransformPoint({x + 2, 0, z}),
                               t->TransformPoint({x + 2, 0, z + 2}), t->TransformPoint({x, 0, z + 2})};
      Polygon(tile, 4);
    }
  End();
}

// Builds the shapes that lie on the object's ground plane. The helpers work in the object's own
// units and send each point through its matrix, so shapes turn and stretch with the object.
void WorldView::Decal(const VisualMarker& m, const Color& c) {
  const Transform* t = m.transform();
  const float r = m.size * 0.5f;
  const glm::mat4& toWorld = t->localToWorld();
  auto local = [&toWorld](float x, float z) { return Vector3(toWorld * glm::vec4(x, 0.0f, z, 1.0f)); };
  auto sector = [&](float radius, float degrees) {
    // One segment per 10 degrees: an opening of 90 gives nine triangles from -45 to 45 around the
    // forward axis. Separate triangles also cover openings above 180 degrees, which one fan from
    // an outer point could not.
    const int segments = std::clamp(static_cast<int>(std::ceil(degrees / 10.0f)), 2, 36);
    for (int i = 0; i < segments; ++i) {
      const float a0 = (-degrees * 0.5f + degrees * static_cast<float>(i) / static_cast<float>(segments)) * kDeg2Rad;
      const float a1 = (-degrees * 0.5f + degrees * static_cast<float>(i + 1) / static_cast<float>(segments)) * kDeg2Rad;
      const Vector3 tri[3] = {local(0, 0), local(std::sin(a0) * radius, std::cos(a0) * radius),
                              local(std::sin(a1) * radius, std::cos(a1) * radius)};
      Polygon(tri, 3);
    }
  };
  auto disc = [&](float radius) {
    std::array<Vector3, 32> pts;
    const Vector2* unit = CircleOf(32);
    for (int i = 0; i < 32; ++i) pts[i] = local(unit[i].x * radius, unit[i].y * radius);
    Polygon(pts.data(), 32);
  };
  // Starts at the object and runs forward, so the object stands at the middle of the near edge.
  auto line = [&](float width, float reach) {
    const Vector3 q[4] = {local(-width * 0.5f, 0), local(width * 0.5f, 0), local(width * 0.5f, reach),
                          local(-width * 0.5f, reach)};
    Polygon(q, 4);
  };
  const Vector3 at = t->position();
  // Used for the recorded radius, which places the label; the vertices already get their scale
  // from the matrix.
  const float scale = std::max(std::abs(t->lossyScale().x), std::abs(t->lossyScale().z));
  switch (m.shape) {
    case VisualMarker::Shape::Box: {
      Begin(WorldShape::Kind::Box, 1, c, at, r * scale);
      const Vector3 q[4] = {local(-r, -r), local(r, -r), local(r, r), local(-r, r)};
      Polygon(q, 4);
      break;
    }
    case VisualMarker::Shape::Ring: {
      Begin(WorldShape::Kind::Ring, 1, c, at, r * scale);
      // A band thicker than the radius closes the hole and gives a full disc.
      const float inner = std::max(0.0f, r - m.thickness);
      const Vector2* unit = CircleOf(36);
      std::array<Vector3, 37> outerRim, innerRim;
      for (int i = 0; i <= 36; ++i) {
        outerRim[i] = local(unit[i].x * r, unit[i].y * r);
        innerRim[i] = local(unit[i].x * inner, unit[i].y * inner);
      }
      Band(outerRim.data(), innerRim.data(), 36);
      break;
    }
    case VisualMarker::Shape::Sector:
      Begin(WorldShape::Kind::Sector, 1, c, at, r * scale);
      sector(r, std::clamp(m.angle, 1.0f, 360.0f));
      break;
    case VisualMarker::Shape::Line:
      Begin(WorldShape::Kind::Line, 1, c, at, m.size * 0.5f * scale);
      line(m.size, m.length);
      break;
    case VisualMarker::Shape::Warning: {
      // The whole area faint, the part filled so far strong.
      const float f = math::Clamp01(m.fill);
      for (int pass = 0; pass < 2; ++pass) {
        // An empty fill adds no second shape, so the faint area is all that shows.
        if (pass == 1 && f <= 0.0f) break;
        Begin(pass == 0 ? WorldShape::Kind::Warning : WorldShape::Kind::WarningFill, 1,
              WithAlpha(c, pass == 0 ? 0.3f : 0.75f), at, r * scale);
        // A length takes precedence over the angle, and an angle of 360 or more gives a disc. The
        // factor shortens the reach or the radius: at a fill of 0.5 a line of length 8 is filled
        // up to 4.
        const float k = pass == 0 ? 1.0f : f;
        if (m.length > 0)
          line(m.size, m.length * k);
        else if (m.angle < 360.0f)
          sector(r * k, std::max(m.angle, 1.0f));
        else
          disc(r * k);
        // Each pass is a shape of its own, and the filled one, built later on the same layer, is
        // painted over the faint one.
        End();
      }
      break;
    }
    default:  // Circle
      Begin(WorldShape::Kind::Circle, 1, c, at, r * scale);
      disc(r);
      break;
  }
  // Closes the shapes opened above; a warning has already closed its own, so for it this does
  // nothing.
  End();
  if (!m.label.empty() && !list_.shapes.empty() && list_.shapes.back().source == &m) {
    const WorldShape& s = list_.shapes.back();
    // Screen y grows upwards, so subtracting puts the text's top edge 2 pixels below the shape.
    Label(m.label, m.state, s.centre - Vector2(0.0f, s.radius + 2.0f));
  }
}

// Puts the label under the feet and attaches it to the last shape built, so it is called after the
// figure's pieces.
void WorldView::FeetLabel(const VisualMarker& m, const Vector3& feet, float across) {
  if (m.label.empty() && m.state.empty()) return;
  const Vector3 screen = view_.ToScreen(feet);
  // Feet at or behind the eye have no usable screen position.
  if (screen.z <= 0.0f) return;
  // Below the shadow, whose far and near edges the camera squeezes together.
  const float below = PixelsOf(across * 0.5f, screen.z) * 0.55f + 4.0f;
  Label(m.label, m.state, Vector2(screen.x, screen.y) - Vector2(0.0f, below));
}

// Builds the ground pieces first (shadow, boss ring, skill glow, facing arrow), all on layer 1,
// then the body on layer 2. One pose, chosen here, drives both, so the shadow and the arrow follow
// a lunge or a fall.
void WorldView::Figure(const VisualMarker& m, const Color& c) {
  if (m.figure == FigureKind::Capsule) {
    Capsule(m, c);
    return;
  }
  const Transform* t = m.transform();
  const Vector3 s = glm::abs(t->lossyScale());
  const float height = std::max(m.height * s.y, 0.1f);
  const float across = std::max(s.x, s.z) * m.size;
  const Vector3 forward = Flat(t->forward());
  const Vector3 right(forward.z, 0.0f, -forward.x);
  // The figure is a flat cut-out drawn facing right and mirrored when it faces left on screen. The
  // small margin keeps one that faces along the camera's view from flipping back and forth through
  // rounding.
  const float side = glm::dot(forward, cameraRight_) < -1e-3f ? -1.0f : 1.0f;

  FigurePose pose;
  bool skill = false;
  // A playing clip comes first, then the marker's own pose name, then idle.
  if (const Animator* a = m.animator(); a && a->currentClip()) {
    const std::string& state = a->currentState();
    // True for states that begin with "attack" except the exact name "attack1": "attack2" is a
    // skill, "attack1" a plain blow.
    skill = state.rfind("attack", 0) == 0 && state != "attack1";
    pose = PoseOf(state, a->time(), a->currentClip()->length, now_, skill);
  } else if (!m.pose.empty()) {
    // A figure an effect shows (a summoned servant) acts out its pose over the effect's move.
    skill = m.pose.rfind("attack", 0) == 0 && m.pose != "attack1";
    // Runs on the effect's clock with the travel time as the clip's length, so the pose ends
    // together with the move; without a travel time the length is 1 second.
    pose = PoseOf(m.pose, travel_.clock, m.travelTime > 0.0f ? m.travelTime : 1.0f, now_, skill);
  } else {
    pose = PoseOf("idle", 0.0f, 1.0f, now_, false);
  }
  // A lunge or a recoil moves the feet along the facing on the ground, so it reads in depth too.
  const Vector3 base = t->position() + travel_.offset;
  // A lunge of 1 moves a figure one unit wide by half a unit.
  const Vector3 feet = base + forward * (pose.lunge * across * 0.5f);

  // As the figure falls its shadow spreads to twice the radius and loses half its strength.
  Begin(WorldShape::Kind::Shadow, 1, Color(0, 0, 0, 0.35f * c.a * (1.0f - 0.5f * pose.fall)), feet, across * 0.5f);
  Disc(feet, across * 0.5f * (1.0f + pose.fall), 24);
  End();
  if (m.marked) {
    // A boss stands in a ring of its own.
    const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(now_ * 4.0));
    Begin(WorldShape::Kind::Ring, 1, WithAlpha(Color(1.0f, 0.25f, 0.15f, c.a), 0.55f + 0.35f * pulse), feet, across);
    const Vector2* unit = CircleOf(36);
    const float outer = across * 0.85f, inner = across * 0.72f;
    std::array<Vector3, 37> outerRim, innerRim;
    for (int i = 0; i <= 36; ++i) {
      outerRim[i] = feet + Vector3(unit[i].x * outer, 0.01f, unit[i].y * outer);
      innerRim[i] = feet + Vector3(unit[i].x * inner, 0.01f, unit[i].y * inner);
    }
    Band(outerRim.data(), innerRim.data(), 36);
    End();
  }
  if (pose.glow > 0.0f) {
    // A skill flashes the school's colour on the ground around the caster.
    Begin(WorldShape::Kind::Circle, 1, WithAlpha(Mix(c, Color::White(), 0.3f), 0.5f * pose.glow), feet, across);
    Disc(feet, across * (0.8f + 0.5f * pose.glow), 32);
    End();
  }
  // Fades to nothing as the figure falls, since a fallen one no longer faces anywhere.
  Begin(WorldShape::Kind::Facing, 1, WithAlpha(Mix(c, Color::Black(), 0.25f), 0.6f * (1.0f - pose.fall)), feet,
        across * 0.5f);
  const Vector3 arrow[3] = {feet + forward * (across * 1.0f), feet + forward * (across * 0.6f) + right * (across * 0.2f),
                            feet + forward * (across * 0.6f) - right * (across * 0.2f)};
  Polygon(arrow, 3);
  End();
  Parts(m, c, feet, height, side, pose, m.figure);
  FeetLabel(m, feet, across);
}

// Draws a figure from its list of parts as a flat cut-out facing the camera. Part coordinates are
// fractions of the figure's height, with x along its facing and y up from the feet; place applies
// the pose and turns them into world points.
void WorldView::Parts(const VisualMarker& m, const Color& c, const Vector3& feet, float height, float side,
                      const FigurePose& pose, FigureKind kind) {
  // All pieces take the depth of the feet. With depths of their own, the parts of two figures
  // standing close together could be sorted in between each other.
  const float depth = view_.ToView(feet).z;
  // Indexed by each part's paint value, so the order here must match that enum.
  const Color paints[] = {
      c,                                                   // Body
      Mix(c, Color::Black(), 0.38f),                       // Dark
      Mix(c, Color::White(), 0.4f),                        // Light
      Color(0.96f, 0.84f, 0.72f, c.a),                     // Skin
      Color(m.accent.r, m.accent.g, m.accent.b, c.a * m.accent.a),  // Accent
      Color(0.08f, 0.06f, 0.07f, c.a),                     // Eye
      Color(0.16f, 0.12f, 0.13f, c.a),                     // Hair
      Color(0.86f, 0.9f, 0.95f, c.a),                      // Steel
  };
  // Turns in the figure's frame: counter-clockwise, so a forward lean is a negative turn.
  struct Turn {
    Vector2 pivot{0.0f};
    float cs = 1, sn = 0;
    Vector2 Apply(const Vector2& p) const {
      const Vector2 d = p - pivot;
      return pivot + Vector2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
    }
  };
  auto turn = [kind](FigureGroup g, float degrees) {
    Turn r;
    r.pivot = FigurePivot(kind, g);
    r.cs = std::cos(-degrees * kDeg2Rad);
    r.sn = std::sin(-degrees * kDeg2Rad);
    return r;
  };
  // Four legs lean and bite less than a cultivator leans and swings; they lie down to die rather
  // than fall over backwards.
  const bool four = kind == FigureKind::Beast || kind == FigureKind::Fox || kind == FigureKind::Chest;
  const float bend = four ? 0.5f : 1.0f;
  const float reach = four ? 0.25f : kind == FigureKind::Serpent ? 0.4f : 1.0f;
  // Four-legged kinds take half the lean, so 20 degrees become 10.
  const Turn upper = turn(FigureGroup::Upper, pose.lean * bend);
  const Turn weapon = turn(FigureGroup::Weapon, pose.swing * reach);
  const Turn legFront = turn(FigureGroup::LegFront, pose.stride);
  const Turn legBack = turn(FigureGroup::LegBack, -pose.stride);
  const Turn tail = turn(FigureGroup::Tail, pose.tail);
  Turn whole;
  // About the feet: an upright figure falls on its back, four legs fold and the head drops.
  const float fallen = pose.fall * (four ? -15.0f : 85.0f) * kDeg2Rad;
  whole.cs = std::cos(fallen);
  whole.sn = std::sin(fallen);
  // Four-legged kinds sink to 40 percent of their height at a full fall.
  const float squash = pose.squash * (four ? 1.0f - 0.6f * pose.fall : 1.0f);
  const bool floats = kind == FigureKind::Spirit;
  // The order matters: the group's own turn, then squash and bob, then the fall, and the mirroring
  // last. Mirroring at the end lets every angle be given for a figure facing right.
  auto place = [&](FigureGroup g, Vector2 p) {
    switch (g) {
      case FigureGroup::Upper:
      case FigureGroup::Head: p = upper.Apply(p); break;
      // The weapon swings about its own pivot first and is then carried along by the lean; the
      // other way round it would swing about a point the body had already left.
      case FigureGroup::Weapon: p = upper.Apply(weapon.Apply(p)); break;
      case FigureGroup::LegFront: p = legFront.Apply(p); break;
      case FigureGroup::LegBack: p = legBack.Apply(p); break;
      case FigureGroup::Tail: p = tail.Apply(p); break;
      case FigureGroup::Hover: p.y += pose.hover * (floats ? 3.0f : 1.0f); break;
      case FigureGroup::Whole: break;
    }
    p.y = p.y * squash + pose.bob;
    p = whole.Apply(p);
    // Sideways goes along the camera's right, up along the world's. With a height of 1.8 and side
    // -1, the point (0.1, 0.9) lies 0.18 to the left and 1.62 up.
    return feet + cameraRight_ * (p.x * side * height) + Vector3(0.0f, p.y * height, 0.0f);
  };
  // Built before the parts at the same depth, so the halo stays behind them.
  if (pose.glow > 0.0f) {
    Begin(WorldShape::Kind::Part, 2, WithAlpha(Mix(c, Color::White(), 0.5f), 0.45f * pose.glow), feet, height * 0.5f);
    std::array<Vector3, 24> halo;
    const Vector2* unit = CircleOf(24);
    for (int i = 0; i < 24; ++i) halo[i] = place(FigureGroup::Whole, {unit[i].x * 0.42f, 0.5f + unit[i].y * 0.56f});
    Polygon(halo.data(), 24);
    list_.shapes[current_].depth = depth;
    End();
  }
  Vector2 crownAt(0.0f);
  FigureGroup crownGroup = FigureGroup::Head;
  // Parts are painted in the order of the list, later ones over earlier ones.
  for (const FigurePart& part : FigureParts(kind)) {
    const WorldShape::Kind k = part.role == FigureRole::Body   ? WorldShape::Kind::Body
                               : part.role == FigureRole::Head ? WorldShape::Kind::Head
                                                               : WorldShape::Kind::Part;
    std::array<Vector3, 16> pts;
    int n = 0;
    Vector2 centre = part.a;
    // An ellipse has its centre in a and its half axes in b, turned by its own angle before the
    // pose applies. Other parts are outlines whose centre is the average of their points.
    if (part.ellipse) {
      const Vector2* unit = CircleOf(16);
      const float cs = std::cos(part.turn * kDeg2Rad), sn = std::sin(part.turn * kDeg2Rad);
      for (int i = 0; i < 16; ++i) {
        const Vector2 e(unit[i].x * part.b.x, unit[i].y * part.b.y);
        pts[n++] = place(part.group, part.a + Vector2(e.x * cs - e.y * sn, e.x * sn + e.y * cs));
      }
    } else {
      centre = Vector2(0.0f);
      for (uint8_t i = 0; i < part.count; ++i) {
        pts[n++] = place(part.group, part.points[i]);
        centre += part.points[i];
      }
      // An outline without points keeps the centre at zero instead of dividing by zero.
      if (part.count) centre /= static_cast<float>(part.count);
    }
    // Remembers where a crown would sit: on top of an elliptical head, or 0.1 above the centre of
    // an outlined one. With several heads the last one listed counts.
    if (part.role == FigureRole::Head) {
      crownAt = part.ellipse ? part.a + Vector2(0.0f, part.b.y) : centre + Vector2(0.0f, 0.1f);
      crownGroup = part.group;
    }
    const Vector3 anchor = place(part.group, centre);
    Begin(k, 2, paints[static_cast<int>(part.paint)], anchor, height * 0.1f);
    // A head's anchor is its centre on the screen; its apparent size is its radius.
    if (part.ellipse) list_.shapes[current_].radius = PixelsOf(part.b.x * height, list_.shapes[current_].depth);
    Polygon(pts.data(), n);
    // Set before End, which may remove the shape and leaves current_ without a valid index.
    list_.shapes[current_].depth = depth;  // one figure, drawn as a whole in its own order
    End();
  }
  if (m.marked) {
    Begin(WorldShape::Kind::Part, 2, Color(1.0f, 0.82f, 0.2f, c.a), place(crownGroup, crownAt), height * 0.1f);
    const Vector2 o = crownAt;
    // Placed through the head's own group, so the crown leans and falls with the head.
    const Vector3 crown[6] = {place(crownGroup, o + Vector2(-0.09f, -0.01f)), place(crownGroup, o + Vector2(0.09f, -0.01f)),
                              place(crownGroup, o + Vector2(0.1f, 0.1f)),    place(crownGroup, o + Vector2(0.03f, 0.05f)),
                              place(crownGroup, o + Vector2(0.0f, 0.12f)),   place(crownGroup, o + Vector2(-0.1f, 0.1f))};
    Polygon(crown, 6);
    list_.shapes[current_].depth = depth;
    End();
  }
}

// The plain figure: shadow, arrow, a tapering body and a round head, without a pose.
void WorldView::Capsule(const VisualMarker& m, const Color& c) {
  const Transform* t = m.transform();
  const Vector3 feet = t->position();
  const Vector3 s = glm::abs(t->lossyScale());
  const float across = std::max(s.x, s.z) * m.size;
  const float headRadius = across * 0.3f;
  const Vector3 head = feet + Vector3(0.0f, m.height * s.y, 0.0f);
  const Vector3 forward = Flat(t->forward());
  const Vector3 right(forward.z, 0.0f, -forward.x);

  Begin(WorldShape::Kind::Shadow, 1, Color(0, 0, 0, 0.35f * c.a), feet, across * 0.5f);
  Disc(feet, across * 0.5f, 24);
  End();
  Begin(WorldShape::Kind::Facing, 1, WithAlpha(Mix(c, Color::Black(), 0.25f), 0.9f), feet, across * 0.5f);
  const Vector3 arrow[3] = {feet + forward * (across * 1.0f), feet + forward * (across * 0.4f) + right * (across * 0.3f),
                            feet + forward * (across * 0.4f) - right * (across * 0.3f)};
  Polygon(arrow, 3);
  End();

  // Body and head share the depth of the feet, so they stay together and the head is painted after
  // the body.
  const float depth = view_.ToView(feet).z;
  Begin(WorldShape::Kind::Body, 2, c, feet, across * 0.4f);
  // The body ends inside the head so no gap shows. With a width of 1 and a height of 1.8 the
  // head's radius is 0.3 and its lower edge at 1.5, while the body reaches 1.62.
  const Vector3 top = feet + Vector3(0.0f, std::max(0.0f, m.height * s.y - headRadius * 0.6f), 0.0f);
  const Vector3 body[4] = {feet - cameraRight_ * (across * 0.4f), feet + cameraRight_ * (across * 0.4f),
                           top + cameraRight_ * (across * 0.28f), top - cameraRight_ * (across * 0.28f)};
  Polygon(body, 4);
  if (current_ != SIZE_MAX) list_.shapes[current_].depth = depth;
  End();

  Begin(WorldShape::Kind::Head, 2, Mix(c, Color::White(), 0.4f), head, headRadius);
  ViewDisc(head, headRadius, 24);
  if (current_ != SIZE_MAX) list_.shapes[current_].depth = depth;  // drawn right after its body
  End();
  // The head may have been dropped behind the near plane; the text would then land on another
  // shape.
  if (!list_.shapes.empty() && list_.shapes.back().kind == WorldShape::Kind::Head && list_.shapes.back().source == &m)
    FeetLabel(m, feet, across);
}

// Bullets and goods: a shadow and a small shape facing the camera. Both take the offset of an
// effect's move, so a thrown object flies along its path.
void WorldView::Small(const VisualMarker& m, const Color& c) {
  const Transform* t = m.transform();
  const Vector3 at = t->position() + travel_.offset;
  const Vector3 s = glm::abs(t->lossyScale());
  const float r = std::max({s.x, s.y, s.z}) * m.size * 0.5f;
  const bool goods = m.shape == VisualMarker::Shape::Goods;
  // The shadow lies at world height 0 whatever the object's own height, so a flying bullet shows
  // where it is over the ground.
  Begin(WorldShape::Kind::Shadow, 1, Color(0, 0, 0, 0.3f * c.a), {at.x, 0.0f, at.z}, r * 0.8f);
  Disc({at.x, 0.0f, at.z}, r * 0.8f, 16);
  End();
  // Goods bob over the ground so they catch the eye.
  const float bob = goods ? r * 0.25f * (1.0f + static_cast<float>(std::sin(now_ * 3.0))) : 0.0f;
  const Vector3 centre = goods ? at + Vector3(0.0f, r + bob, 0.0f) : at;
  const Sprite* icon = goods ? m.FindSprite() : nullptr;
  if (icon && icon->texture.valid()) {
    // A pale disc behind the icon. It has the same centre and so the same depth, and being built
    // first it is painted first.
    Begin(WorldShape::Kind::Circle, 2, WithAlpha(Color(1.0f, 0.92f, 0.6f, c.a), 0.45f), centre, r * 1.2f);
    ViewDisc(centre, r * 1.15f, 24);
    End();
  }
  Begin(goods ? WorldShape::Kind::Goods : WorldShape::Kind::Bullet, 2, c, centre, r);
  if (icon && icon->texture.valid()) {
    // The item's own icon, facing the camera.
    const float tw = static_cast<float>(icon->texture.width), th = static_cast<float>(icon->texture.height);
    const Vector2 u0(icon->rect.x / tw, icon->rect.y / th);
    const Vector2 u1((icon->rect.x + icon->rect.width) / tw, (icon->rect.y + icon->rect.height) / th);
    const Vector3 v = view_.ToView(centre);
    const Vector3 quad[4] = {v + Vector3(-r, -r, 0), v + Vector3(r, -r, 0), v + Vector3(r, r, 0), v + Vector3(-r, r, 0)};
    // The lower corners take the bottom row of the icon's region, which keeps the picture upright.
    const Vector2 uv[4] = {{u0.x, u1.y}, {u1.x, u1.y}, {u1.x, u0.y}, {u0.x, u0.y}};
    list_.shapes[current_].texture = &icon->texture;
    ViewPolygon(quad, 4, uv);
  } else if (goods) {
    const Vector3 v = view_.ToView(centre);
    const Vector3 diamond[4] = {v + Vector3(0, r, 0), v + Vector3(r * 0.7f, 0, 0), v + Vector3(0, -r, 0),
                                v + Vector3(-r * 0.7f, 0, 0)};
    ViewPolygon(diamond, 4);
  } else {
    ViewDisc(centre, r, 16);
  }
  End();
  if (!m.label.empty() && !list_.shapes.empty() && list_.shapes.back().source == &m) {
    const WorldShape& b = list_.shapes.back();
    Label(m.label, m.state, b.centre - Vector2(0.0f, b.radius + 2.0f));
  }
}

// Layers a glow on the ground and a round gate facing the camera. The upright pieces share one
// centre and thus one depth, so they are painted in the order built: mist, turning rings, rim.
void WorldView::Portal(const VisualMarker& m, const Color& c) {
  const Transform* t = m.transform();
  const Vector3 at = t->position();
  const Vector3 s = glm::abs(t->lossyScale());
  const float r = std::max(s.x, s.z) * m.size * 0.5f;
  Begin(WorldShape::Kind::Circle, 1, WithAlpha(c, 0.35f), at, r);
  Disc(at, r, 32);
  End();
  // Raised by 1.1 radii, which leaves the rim a tenth of a radius above the ground.
  const Vector3 centre = at + Vector3(0.0f, r * 1.1f, 0.0f);
  // A gate of light: a misty middle, a bright rim, and two broken rings turning opposite ways.
  Begin(WorldShape::Kind::Circle, 2, WithAlpha(Mix(c, Color::White(), 0.3f), 0.3f), centre, r);
  ViewDisc(centre, r * 0.8f, 32);
  End();
  const Vector3 v = view_.ToView(centre);
  for (int ring = 0; ring < 2; ++ring) {
    const float outer = r * (ring == 0 ? 0.66f : 0.48f), inner = outer - r * 0.08f;
    const float spin = static_cast<float>(now_) * (ring == 0 ? 1.6f : -2.3f);
    Begin(WorldShape::Kind::Ring, 2, WithAlpha(Mix(c, Color::White(), 0.5f), 0.85f), centre, outer);
    // Three arcs of five pieces, each piece 0.04 of a turn: an arc covers 0.2 of a turn and the
    // gap after it about 0.13.
    for (int arc = 0; arc < 3; ++arc)
      for (int k = 0; k < 5; ++k) {
        const float a0 = spin + (static_cast<float>(arc) / 3.0f + static_cast<float>(k) * 0.04f) * 2.0f * kPi;
        const float a1 = a0 + 0.04f * 2.0f * kPi;
        const Vector3 q[4] = {v + Vector3(std::cos(a0) * outer, std::sin(a0) * outer, 0),
                              v + Vector3(std::cos(a1) * outer, std::sin(a1) * outer, 0),
                              v + Vector3(std::cos(a1) * inner, std::sin(a1) * inner, 0),
                              v + Vector3(std::cos(a0) * inner, std::sin(a0) * inner, 0)};
        ViewPolygon(q, 4);
      }
    End();
  }
  Begin(WorldShape::Kind::Portal, 2, c, centre, r);
  ViewRing(centre, r, r * 0.84f, 32);
  End();
  if (!m.label.empty() && !list_.shapes.empty() && list_.shapes.back().source == &m) {
    const WorldShape& p = list_.shapes.back();
    // Goes above the gate. The text hangs from its top edge, so its line height of 1.2 pixel sizes
    // is added to the radius: at size 20 that is 24 pixels plus the margin of 4.
    Label(m.label, m.state, p.centre + Vector2(0.0f, p.radius + 4.0f + static_cast<float>(p.labelPixelSize) * 1.2f));
  }
}

// A disc on the ground and a figure of the shrine kind in the idle pose. The side is fixed at 1,
// so turning the object does not mirror it.
void WorldView::Shrine(const VisualMarker& m, const Color& c) {
  const Transform* t = m.transform();
  const Vector3 at = t->position();
  const Vector3 s = glm::abs(t->lossyScale());
  const float across = std::max(s.x, s.z) * m.size;
  Begin(WorldShape::Kind::Box, 1, WithAlpha(c, 0.5f), at, across * 0.7f);
  Disc(at, across * 0.75f, 32);
  End();
  Parts(m, c, at, std::max(m.height * s.y, 0.1f), 1.0f, PoseOf("idle", 0.0f, 1.0f, now_, false), FigureKind::Shrine);
  FeetLabel(m, at, across);
}

// Sorts by layer, then by distance for the upright shapes on layer 2, then by building order. Each
// shape built here has its own order number, so no two compare equal and the result does not
// depend on how std::sort treats ties. Vertices stay where they are, because shapes refer to them
// by position.
void WorldView::Finish() {
  std::sort(list_.shapes.begin() + static_cast<std::ptrdiff_t>(start_), list_.shapes.end(),
            [](const WorldShape& a, const WorldShape& b) {
              if (a.layer != b.layer) return a.layer < b.layer;
              if (a.layer == 2 && a.depth != b.depth) return a.depth > b.depth;  // far first
              return a.order < b.order;
            });
}

}  // namespace engine
