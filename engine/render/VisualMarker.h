#pragma once
// A stand-in for a model in the world: a coloured shape with an optional label, drawn through the
// main camera (WorldView.h builds the draw list's world part from every enabled marker).
//
// Flat shapes lie on the object's ground plane and take its rotation and scale, so a fill grows
// with its object's scale: the ground (a texture tiled over it when `sprite` names one), discs and
// squares (map markers), rings, sectors and lines (effects), warnings (an area with a fill of
// `fill`) and the portal's glow. Upright shapes face the camera: fighters (the silhouette of
// `figure`, posed by the clip the model's animator plays, with a shadow and a facing arrow on the
// ground; the plain figure is a body with a head at `height`), bullets, goods (the icon `sprite`
// names, or a gem), the portal's swirl and the guarded shrine.
//
// A marker with a `travelTime` belongs to the effect it sits in: it shows only while the nearest
// particle system at or above it plays, and an upright one (a figure, a bullet) moves `travel`
// along its object's forward over that time on the system's clock, then stays at the end. Played
// again, the effect starts the move again; rewound, it hides. So a thrown talisman or a leaping
// servant flies each time its effect is shown, with no component of its own.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/FigureShapes.h"
#include "engine/template/EnumNames.h"

namespace engine {

struct CameraProjection;
struct DrawList;
struct Sprite;
class Animator;
class EffectClock;
class Renderer;
class WorldView;

class VisualMarker final : public Component {
 public:
  enum class Shape { Circle, Box, Ground, Figure, Ring, Sector, Line, Bullet, Goods, Warning, Portal, Shrine };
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
  FigureKind figure = FigureKind::Capsule;  // Figure: the silhouette
  Color accent{1.0f, 1.0f, 1.0f, 1.0f};     // Figure, Shrine: the colour of what it wears or holds
  bool marked = false;                      // Figure: a boss, ringed on the ground and crowned
  std::string sprite;                       // Ground: its texture; Goods: its icon (a sprite name)
  float tile = 4.0f;                        // Ground: world units one copy of the texture covers
  float travel = 0.0f;                      // Figure, Bullet, Goods: world units moved along the forward
  float travelTime = 0.0f;                  // seconds of its effect's clock the move takes (0: no clock)
  std::string pose;                         // Figure without an animator: the clip it is posed by
  // The model's renderer, whose material tints the shape (set by the renderer itself).
  const Renderer* look = nullptr;

  // Game time at which it was last enabled.
  double enabledAt() const { return enabledAt_; }
  // The sprite `sprite` names in the engine's sprites, or null.
  const Sprite* FindSprite() const;
  // The animator that poses the figure: the nearest one at or above the marker, or null.
  const Animator* animator() const;

  // Where a marker on its effect's clock stands at game time `now` (see above).
  struct Travel {
    bool shown = true;
    Vector3 offset{0.0f};  // from its object's position, along the flattened forward
    float clock = 0.0f;    // seconds of its effect played (since it was enabled without one)
  };
  Travel TravelAt(double now) const;

  static const FieldTable& Schema();
  void OnEnable() override;
  void OnDisable() override;

 private:
  double enabledAt_ = 0;
  mutable Ref<Animator> animator_;
  mutable bool animatorLooked_ = false;
  mutable Ref<Component> clockOwner_;  // the component that is clock_, watched for its life
  mutable const EffectClock* clock_ = nullptr;
  mutable bool clockLooked_ = false;
};

template <>
struct EnumNames<VisualMarker::Shape> {
  static constexpr const char* names[] = {"Circle", "Box",    "Ground", "Figure",  "Ring",   "Sector",
                                          "Line",   "Bullet", "Goods",  "Warning", "Portal", "Shrine"};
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
