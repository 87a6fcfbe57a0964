#pragma once
// Builds the world's part of a frame's draw list: every marker's shapes, projected through the
// camera, clipped at its near plane and put in painter's order. The window draws these pieces as
// they are, so a headless run's draw list shows exactly what the window shows.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FigureShapes.h"
#include "engine/render/VisualMarker.h"

namespace engine {

class WorldView {
 public:
  WorldView(DrawList& list, const CameraProjection& view, double now);
  void Add(const VisualMarker& marker);
  // A particle system's particles, one piece for them all: each a small square (or a diamond for
  // a disc) facing the camera with its own fade, drawn among the upright shapes at `anchor`.
  void BeginParticles(const Vector3& anchor, const Color& color, bool square);
  void Particle(const Vector3& at, float radius, float alpha);
  void EndParticles() { End(); }
  // Sorts what was added into painter's order.
  void Finish();

  // Pixels on the screen of a length in the world, `depth` in front of the camera.
  float PixelsOf(float worldLength, float depth) const;

 private:
  // Whether a sphere of the world (with room for a label beside it) may show on the screen.
  bool InView(const Vector3& centre, float radius) const;
  // Whether `m`'s shapes may show: its bound against the camera's view (the ground always).
  bool MayShow(const VisualMarker& m, Vector3 travelled) const;
  void Begin(WorldShape::Kind kind, uint8_t layer, const Color& color, const Vector3& anchor, float worldRadius);
  // A band between two rims of `n` + 1 points each (the last equal to the first), as `n` quads:
  // each point is projected once, and when all lie beyond the near plane the quads share them.
  void Band(const Vector3* outerRim, const Vector3* innerRim, int n);
  // `uv`: texture coordinates per point (null: none).
  void Polygon(const Vector3* world, int n, const Vector2* uv = nullptr);
  void ViewPolygon(const Vector3* view, int n, const Vector2* uv = nullptr);
  void End();
  void Label(std::string_view label, std::string_view state, const Vector2& topCentre);

  void Disc(const Vector3& centre, float radius, int segments);      // on the ground, world axes
  void ViewDisc(const Vector3& centre, float radius, int segments);  // facing the camera
  void ViewRing(const Vector3& centre, float outer, float inner, int segments);

  void Ground(const VisualMarker& m, const Color& c);
  void Decal(const VisualMarker& m, const Color& c);
  void Figure(const VisualMarker& m, const Color& c);
  void Capsule(const VisualMarker& m, const Color& c);
  // A silhouette's parts standing at `feet`, `height` tall, facing the camera; `side` is 1 when it
  // faces the camera's right, -1 its left.
  void Parts(const VisualMarker& m, const Color& c, const Vector3& feet, float height, float side,
             const FigurePose& pose, FigureKind kind);
  void Small(const VisualMarker& m, const Color& c);
  void Portal(const VisualMarker& m, const Color& c);
  void Shrine(const VisualMarker& m, const Color& c);
  // The label under a fighter's feet, clear of the life bar over its head.
  void FeetLabel(const VisualMarker& m, const Vector3& feet, float across);

  DrawList& list_;
  VisualMarker::Travel travel_;  // where the marker being added stands on its effect's clock
  CameraProjection view_;
  Vector3 cameraRight_;  // the camera's right on the ground plane
  double now_;
  size_t start_;         // the first shape this builder added
  size_t current_ = SIZE_MAX;
  const void* source_ = nullptr;
  uint32_t order_ = 0;
  bool labelled_ = false;
  bool squareParticles_ = false;
  float pixelsPerX_ = 1, pixelsPerY_ = 1;  // a view-space unit at depth 1, in pixels
};

}  // namespace engine
