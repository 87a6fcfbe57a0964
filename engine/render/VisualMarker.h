#pragma once
// A stand-in for a model in the world: a coloured shape with an optional label, drawn through the
// main camera (WorldView.h builds the draw list's world part from every enabled marker).
//
// Flat shapes lie on the object's ground plane and take its rotation and scale, so a fill grows
// with its object's scale: the ground, discs and squares (map markers), rings, sectors and lines
// (effects), warnings (an area with a fill of `fill`) and the portal's glow. Upright shapes face
// the camera: fighters (a body, a head at `height` and a facing arrow on the ground), bullets,
// goods, and the portal's ring.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/template/EnumNames.h"

namespace engine {

struct CameraProjection;
struct DrawList;
class Renderer;
class WorldView;

class VisualMarker final : public Component {
 public:
  enum class Shape { Circle, Box, Ground, Figure, Ring, Sector, Line, Bullet, Goods, Warning, Portal };
  Shape shape = Shape::Circle;
  Color color{0.9f, 0.9f, 0.9f, 1.0f};
  float size = 1.0f;        // diameter (side, width) in world units; the ground's half extent
  std::string label;        // drawn over the shape (a fighter: over its head)
  std::string state;        // a fighter's state, drawn after its label
  float height = 1.8f;      // Figure: the head's centre above the feet
  float angle = 360.0f;     // Sector, Warning: opening in degrees, centred on the object's forward
  float length = 0.0f;      // Line, Warning: reach along the object's forward (a Warning with a
                            // length is a line)
  float thickness = 0.15f;  // Ring: width of the band
  float fill = 1.0f;        // Warning: how much of the area is filled, 0..1
  float duration = 0.0f;    // seconds of game time it shows after being enabled (0: for good),
                            // fading out over the last quarter
  // The model's renderer, whose material tints the shape (set by the renderer itself).
  const Renderer* look = nullptr;

  // Game time at which it was last enabled.
  double enabledAt() const { return enabledAt_; }

  static const FieldTable& Schema();
  void OnEnable() override;
  void OnDisable() override;

 private:
  double enabledAt_ = 0;
};

template <>
struct EnumNames<VisualMarker::Shape> {
  static constexpr const char* names[] = {"Circle", "Box",    "Ground", "Figure", "Ring",  "Sector",
                                          "Line",   "Bullet", "Goods",  "Warning", "Portal"};
};

// The markers of one engine that are enabled and active, in the order they became so (an engine
// service, installed by the first marker).
class VisualMarkers {
 public:
  void Add(VisualMarker* m);
  void Remove(VisualMarker* m);
  bool empty() const { return markers_.empty(); }
  const std::vector<VisualMarker*>& markers() const { return markers_; }
  // Adds every marker's shapes to `view` (WorldView.h).
  void AddTo(WorldView& view) const;
  // Adds every marker's shapes through `view` at game time `now`, in painter's order.
  void AppendShapes(DrawList& list, const CameraProjection& view, double now) const;

 private:
  std::vector<VisualMarker*> markers_;
};

}  // namespace engine
