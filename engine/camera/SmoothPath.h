#pragma once
// A smooth path through waypoints (local to its object, so moving the object moves the path) and
// a dolly cart that runs along it. Positions along the path are in path units (0 at the first
// waypoint, 1 at the second, ...), in distance (world units from the start) or normalised (0..1).
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/template/EnumNames.h"

namespace engine {

enum class PathUnits { PathUnits, Distance, Normalized };

template <>
struct EnumNames<PathUnits> {
  static constexpr const char* names[] = {"PathUnits", "Distance", "Normalized"};
};

class SmoothPath final : public Component {
 public:
  std::vector<Vector3> waypoints;
  bool looped = false;

  // Highest position in path units (the last waypoint, or the first again when looped).
  float MaxUnit() const;
  float Length();
  // The position clamped to the path (wrapped when looped), in the same units.
  float Standardize(float position, PathUnits units);
  Vector3 EvaluatePosition(float position, PathUnits units = PathUnits::PathUnits);
  // Unit direction of travel there (forward when the path has no length).
  Vector3 EvaluateTangent(float position, PathUnits units = PathUnits::PathUnits);
  float ToPathUnits(float position, PathUnits units);

  static const FieldTable& Schema();

 private:
  Vector3 Local(float pathUnit) const;
  void Measure();

  static constexpr int kSamplesPerSegment = 16;
  std::vector<Vector3> measured_;  // the waypoints the table was made for
  bool measuredLooped_ = false;
  std::vector<float> distances_;   // distance at every sample, kSamplesPerSegment per segment
};

class DollyCart final : public Component {
 public:
  Ref<SmoothPath> path;
  float speed = 0.0f;  // units per second
  PathUnits positionUnits = PathUnits::Distance;

  float position() const { return position_; }
  // Puts the cart there at once (standardised to the path).
  void SetPosition(float position);
  // True when a path that does not loop has been run to its end.
  bool AtEnd();

  void Update() override;
  static const FieldTable& Schema();

 private:
  void Place();
  float position_ = 0.0f;
};

}  // namespace engine
