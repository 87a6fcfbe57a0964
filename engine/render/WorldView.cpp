#include "engine/render/WorldView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualMarker.h"

namespace engine {
namespace {

constexpr int kMaxPolygon = 72;  // a clipped polygon of up to 64 points stays within this

Color Mix(const Color& c, const Color& with, float t) {
  return {math::Lerp(c.r, with.r, t), math::Lerp(c.g, with.g, t), math::Lerp(c.b, with.b, t), c.a};
}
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
      const float a = 2.0f * kPi * static_cast<float>(k % N) / static_cast<float>(N);
      t[k] = {std::cos(a), std::sin(a)};
    }
    return t;
  }();
  return table;
}
const Vector2* CircleOf(int n) {
  switch (n) {
    case 16: return Circle<16>().data();
    case 24: return Circle<24>().data();
    case 36: return Circle<36>().data();
    default: return Circle<32>().data();
  }
}
int Segments(int wanted) { return wanted <= 16 ? 16 : wanted <= 24 ? 24 : wanted <= 32 ? 32 : 36; }

Vector3 Flat(const Vector3& v) {
  Vector3 f(v.x, 0.0f, v.z);
  float len = glm::length(f);
  return len > 1e-5f ? f / len : Vector3(0, 0, 1);
}

}  // namespace

WorldView::WorldView(DrawList& list, const CameraProjection& view, double now)
    : list_(list), view_(view), now_(now), start_(list.shapes.size()) {
  const Quaternion rotation = glm::conjugate(view.inverseRotation);
  Vector3 right = rotation * math::Right();
  right.y = 0;
  cameraRight_ = glm::length(right) > 1e-5f ? glm::normalize(right) : math::Right();
  const float tanHalf = std::max(view.tanHalfFov, 1e-6f);
  pixelsPerY_ = view.height * 0.5f / tanHalf;
  pixelsPerX_ = view.width * 0.5f / (tanHalf * view.width / std::max(view.height, 1e-6f));
}

float WorldView::PixelsOf(float worldLength, float depth) const {
  if (view_.orthographic) return worldLength / std::max(view_.orthographicSize, 1e-6f) * view_.height * 0.5f;
  return worldLength / (std::max(depth, 1e-3f) * view_.tanHalfFov) * view_.height * 0.5f;
}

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
  s.order = order_++;
  s.source = source_;
  current_ = list_.shapes.size() - 1;
}

void WorldView::ViewPolygon(const Vector3* in, int n) {
  if (current_ == SIZE_MAX || n < 3) return;
  // Keep what lies beyond the near plane (Sutherland-Hodgman against one plane).
  std::array<Vector3, kMaxPolygon> kept;
  int m = 0;
  const float near = view_.orthographic ? -1e30f : view_.nearPlane;
  for (int i = 0; i < n && m + 2 < kMaxPolygon; ++i) {
    const Vector3& a = in[i];
    const Vector3& b = in[(i + 1) % n];
    const bool aIn = a.z >= near, bIn = b.z >= near;
    if (aIn) kept[m++] = a;
    if (aIn != bIn) kept[m++] = a + (b - a) * ((near - a.z) / (b.z - a.z));
  }
  if (m < 3) return;
  WorldShape& s = list_.shapes[current_];
  const int base = static_cast<int>(list_.worldVertices.size() - s.first);
  for (int i = 0; i < m; ++i) {
    const Vector3 p = view_.ViewToScreen(kept[i]);
    list_.worldVertices.emplace_back(p.x, p.y);
    list_.worldAlpha.push_back(1.0f);
  }
  for (int i = 1; i + 1 < m; ++i) {
    list_.worldIndices.push_back(base);
    list_.worldIndices.push_back(base + i);
    list_.worldIndices.push_back(base + i + 1);
  }
}

void WorldView::Polygon(const Vector3* world, int n) {
  std::array<Vector3, kMaxPolygon> view;
  n = std::min(n, kMaxPolygon / 2);
  for (int i = 0; i < n; ++i) view[i] = view_.ToView(world[i]);
  ViewPolygon(view.data(), n);
}

void WorldView::End() {
  if (current_ == SIZE_MAX) return;
  WorldShape& s = list_.shapes[current_];
  s.count = static_cast<uint32_t>(list_.worldVertices.size()) - s.first;
  s.indexCount = static_cast<uint32_t>(list_.worldIndices.size()) - s.firstIndex;
  // Wholly behind the camera: nothing to draw, and its label would land mirrored.
  if (s.indexCount == 0) list_.shapes.pop_back();
  current_ = SIZE_MAX;
}

void WorldView::Label(std::string_view label, std::string_view state, const Vector2& topCentre) {
  if (list_.shapes.empty() || (label.empty() && state.empty())) return;
  WorldShape& s = list_.shapes.back();
  s.labelStart = list_.AddText(label);
  if (!label.empty() && !state.empty()) list_.AddText(" ");
  list_.AddText(state);
  s.labelLength = static_cast<uint32_t>(list_.text.size()) - s.labelStart;
  s.labelAt = topCentre;
}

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
  for (int i = 0; i < segments; ++i) pts[i] = v + Vector3(unit[i].x * r, unit[i].y * r, 0.0f);
  ViewPolygon(pts.data(), segments);
}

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

void WorldView::Add(const VisualMarker& m) {
  Color c = m.color;
  if (m.duration > 0) {
    const double age = now_ - m.enabledAt();
    if (age >= m.duration) return;
    const double fadeFrom = m.duration * 0.75;
    if (age > fadeFrom) c.a *= static_cast<float>(1.0 - (age - fadeFrom) / (m.duration - fadeFrom));
  }
  if (c.a <= 0.0f) return;
  source_ = &m;
  const size_t first = list_.shapes.size();
  switch (m.shape) {
    case VisualMarker::Shape::Ground: Ground(m, c); break;
    case VisualMarker::Shape::Figure: Figure(m, c); break;
    case VisualMarker::Shape::Bullet:
    case VisualMarker::Shape::Goods: Small(m, c); break;
    case VisualMarker::Shape::Portal: Portal(m, c); break;
    default: Decal(m, c); break;
  }
  // The model's material shows on every piece of its stand-in (the white flash, the dissolve).
  if (m.look)
    for (size_t i = first; i < list_.shapes.size(); ++i) m.look->ApplyLook(list_.shapes[i]);
  source_ = nullptr;
}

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
    c = {v.x * inv * pixelsPerX_ + view_.width * 0.5f, v.y * inv * pixelsPerY_ + view_.height * 0.5f};
    r = radius * inv * pixelsPerY_;
  }
  const WorldShape& s = list_.shapes[current_];
  const int base = static_cast<int>(list_.worldVertices.size() - s.first);
  if (squareParticles_) {
    list_.worldVertices.insert(list_.worldVertices.end(),
                               {{c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}});
  } else {
    list_.worldVertices.insert(list_.worldVertices.end(), {{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}});
  }
  list_.worldAlpha.insert(list_.worldAlpha.end(), {alpha, alpha, alpha, alpha});
  list_.worldIndices.insert(list_.worldIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void WorldView::Ground(const VisualMarker& m, const Color& c) {
  const Transform* t = m.transform();
  const float e = std::max(m.size, 1.0f);
  Begin(WorldShape::Kind::Ground, 0, c, t->position(), e);
  const Vector3 quad[4] = {t->TransformPoint({-e, 0, -e}), t->TransformPoint({e, 0, -e}), t->TransformPoint({e, 0, e}),
                           t->TransformPoint({-e, 0, e})};
  Polygon(quad, 4);
  End();
  // A checkerboard of 2-unit tiles shows the ground's perspective and the fighters' motion.
  Begin(WorldShape::Kind::Ground, 0, Mix(c, Color::White(), 0.08f), t->position(), e);
  const int tiles = std::min(static_cast<int>(e), 60);
  for (int i = -tiles / 2; i < tiles / 2; ++i)
    for (int k = -tiles / 2; k < tiles / 2; ++k) {
      if (((i + k) & 1) != 0) continue;
      const float x = static_cast<float>(i) * 2.0f, z = static_cast<float>(k) * 2.0f;
      const Vector3 tile[4] = {t->TransformPoint({x, 0, z}), t->TransformPoint({x + 2, 0, z}),
                               t->TransformPoint({x + 2, 0, z + 2}), t->TransformPoint({x, 0, z + 2})};
      Polygon(tile, 4);
    }
  End();
}

void WorldView::Decal(const VisualMarker& m, const Color& c) {
  const Transform* t = m.transform();
  const float r = m.size * 0.5f;
  const glm::mat4& toWorld = t->localToWorld();
  auto local = [&toWorld](float x, float z) { return Vector3(toWorld * glm::vec4(x, 0.0f, z, 1.0f)); };
  auto sector = [&](float radius, float degrees) {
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
  auto line = [&](float width, float reach) {
    const Vector3 q[4] = {local(-width * 0.5f, 0), local(width * 0.5f, 0), local(width * 0.5f, reach),
                          local(-width * 0.5f, reach)};
    Polygon(q, 4);
  };
  const Vector3 at = t->position();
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
      const float inner = std::max(0.0f, r - m.thickness);
      const Vector2* unit = CircleOf(36);
      std::array<Vector3, 37> outerRim, innerRim;
      for (int i = 0; i <= 36; ++i) {
        outerRim[i] = local(unit[i].x * r, unit[i].y * r);
        innerRim[i] = local(unit[i].x * inner, unit[i].y * inner);
      }
      for (int i = 0; i < 36; ++i) {
        const Vector3 q[4] = {outerRim[i], outerRim[i + 1], innerRim[i + 1], innerRim[i]};
        Polygon(q, 4);
      }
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
        if (pass == 1 && f <= 0.0f) break;
        Begin(pass == 0 ? WorldShape::Kind::Warning : WorldShape::Kind::WarningFill, 1,
              WithAlpha(c, pass == 0 ? 0.3f : 0.75f), at, r * scale);
        const float k = pass == 0 ? 1.0f : f;
        if (m.length > 0)
          line(m.size, m.length * k);
        else if (m.angle < 360.0f)
          sector(r * k, std::max(m.angle, 1.0f));
        else
          disc(r * k);
        End();
      }
      break;
    }
    default:  // Circle
      Begin(WorldShape::Kind::Circle, 1, c, at, r * scale);
      disc(r);
      break;
  }
  End();
  if (!m.label.empty() && !list_.shapes.empty() && list_.shapes.back().source == &m) {
    const WorldShape& s = list_.shapes.back();
    Label(m.label, m.state, s.centre - Vector2(0.0f, s.radius + 2.0f));
  }
}

void WorldView::Figure(const VisualMarker& m, const Color& c) {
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

  const float depth = view_.ToView(feet).z;
  Begin(WorldShape::Kind::Body, 2, c, feet, across * 0.4f);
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
  if (!list_.shapes.empty() && list_.shapes.back().kind == WorldShape::Kind::Head && list_.shapes.back().source == &m) {
    const WorldShape& h = list_.shapes.back();
    const float size = static_cast<float>(h.labelPixelSize);
    Label(m.label, m.state, h.centre + Vector2(0.0f, h.radius + 4.0f + size * 1.2f));
  }
}

void WorldView::Small(const VisualMarker& m, const Color& c) {
  const Transform* t = m.transform();
  const Vector3 at = t->position();
  const Vector3 s = glm::abs(t->lossyScale());
  const float r = std::max({s.x, s.y, s.z}) * m.size * 0.5f;
  const bool goods = m.shape == VisualMarker::Shape::Goods;
  Begin(WorldShape::Kind::Shadow, 1, Color(0, 0, 0, 0.3f * c.a), {at.x, 0.0f, at.z}, r * 0.8f);
  Disc({at.x, 0.0f, at.z}, r * 0.8f, 16);
  End();
  const Vector3 centre = goods ? at + Vector3(0.0f, r, 0.0f) : at;
  Begin(goods ? WorldShape::Kind::Goods : WorldShape::Kind::Bullet, 2, c, centre, r);
  if (goods) {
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

void WorldView::Portal(const VisualMarker& m, const Color& c) {
  const Transform* t = m.transform();
  const Vector3 at = t->position();
  const Vector3 s = glm::abs(t->lossyScale());
  const float r = std::max(s.x, s.z) * m.size * 0.5f;
  Begin(WorldShape::Kind::Circle, 1, WithAlpha(c, 0.35f), at, r);
  Disc(at, r, 32);
  End();
  const Vector3 centre = at + Vector3(0.0f, r * 1.1f, 0.0f);
  Begin(WorldShape::Kind::Portal, 2, c, centre, r);
  ViewRing(centre, r, r * 0.78f, 32);
  End();
  if (!m.label.empty() && !list_.shapes.empty() && list_.shapes.back().source == &m) {
    const WorldShape& p = list_.shapes.back();
    Label(m.label, m.state, p.centre + Vector2(0.0f, p.radius + 4.0f + static_cast<float>(p.labelPixelSize) * 1.2f));
  }
}

void WorldView::Finish() {
  std::sort(list_.shapes.begin() + static_cast<std::ptrdiff_t>(start_), list_.shapes.end(),
            [](const WorldShape& a, const WorldShape& b) {
              if (a.layer != b.layer) return a.layer < b.layer;
              if (a.layer == 2 && a.depth != b.depth) return a.depth > b.depth;  // far first
              return a.order < b.order;
            });
}

}  // namespace engine
