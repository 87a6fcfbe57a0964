/*
 * Evaluates a Catmull-Rom curve through waypoints and moves a cart along it. A position is first
 * standardised in its own units, then turned into path units, evaluated in local space and
 * transformed by the path's object. Distances go through a table of cumulative lengths that
 * Measure rebuilds when the waypoints or the loop flag differ from those it was built for, so
 * waypoints can be edited freely between calls. The cart adds its speed each update and takes its
 * place and heading from the path.
 */
#include "engine/camera/SmoothPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/template/FieldTable.h"

namespace engine {

// ---- SmoothPath ----

float SmoothPath::MaxUnit() const {
  const size_t n = waypoints.size();
  if (n < 2) return 0.0f;
  // Looping adds a closing segment: four waypoints give 3 when open and 4 when looped.
  return static_cast<float>(looped ? n : n - 1);
}

Vector3 SmoothPath::Local(float u) const {
  const int n = static_cast<int>(waypoints.size());
  if (n == 0) return Vector3(0.0f);
  if (n == 1) return waypoints[0];
  u = std::clamp(u, 0.0f, MaxUnit());
  // The very end belongs to the last segment: with four open waypoints, u = 3 gives i = 2 and t =
  // 1 instead of a segment that does not exist.
  int i = std::min(static_cast<int>(std::floor(u)), static_cast<int>(MaxUnit()) - 1);
  const float t = u - static_cast<float>(i);
  auto at = [&](int k) {
    // C++ keeps the sign in %, so n is added before the second %: k = -1 gives the last waypoint.
    // An open path repeats its end waypoints instead.
    if (looped) return waypoints[static_cast<size_t>(((k % n) + n) % n)];
    return waypoints[static_cast<size_t>(std::clamp(k, 0, n - 1))];
  };
  return math::CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
}

void SmoothPath::Measure() {
  if (measured_ == waypoints && measuredLooped_ == looped && !distances_.empty()) return;
  measured_ = waypoints;
  measuredLooped_ = looped;
  // At least one sample, so even a path with fewer than two waypoints gets a table of two zeros,
  // and reading its last entry is valid.
  const int samples = std::max(1, static_cast<int>(MaxUnit()) * kSamplesPerSegment);
  distances_.assign(static_cast<size_t>(samples) + 1, 0.0f);
  Vector3 prev = Local(0);
  for (int s = 1; s <= samples; ++s) {
    const Vector3 p = Local(MaxUnit() * static_cast<float>(s) / static_cast<float>(samples));
    distances_[static_cast<size_t>(s)] = distances_[static_cast<size_t>(s - 1)] + math::Distance(prev, p);
    prev = p;
  }
}

float SmoothPath::Length() {
  Measure();
  return distances_.back();
}

float SmoothPath::ToPathUnits(float position, PathUnits units) {
  const float max = MaxUnit();
  if (units == PathUnits::PathUnits) return position;
  if (units == PathUnits::Normalized) return position * max;
  Measure();
  const float length = distances_.back();
  if (length <= 0) return 0;
  if (looped) position = std::fmod(std::fmod(position, length) + length, length);
  position = std::clamp(position, 0.0f, length);
  auto it = std::lower_bound(distances_.begin(), distances_.end(), position);
  // `hi` is at least 1 so that a sample before it exists. With samples at 0, 0.5 and 1.1, position
  // 0.8 gives hi = 2 and f = 0.5, which is 1.5 samples along; on a single segment of 16 samples
  // that is path unit 0.094.
  const size_t hi = std::clamp<size_t>(static_cast<size_t>(it - distances_.begin()), 1, distances_.size() - 1);
  const float d0 = distances_[hi - 1], d1 = distances_[hi];
  const float f = d1 > d0 ? (position - d0) / (d1 - d0) : 0.0f;
  const float samples = static_cast<float>(distances_.size() - 1);
  return (static_cast<float>(hi - 1) + f) / samples * max;
}

float SmoothPath::Standardize(float position, PathUnits units) {
  float max = units == PathUnits::Distance ? Length() : units == PathUnits::Normalized ? 1.0f : MaxUnit();
  if (max <= 0) return 0;
  // The second fmod brings negative positions into range: on a loop of length 10, 12 becomes 2 and
  // -3 becomes 7. Exactly 10 becomes 0.
  if (looped) return std::fmod(std::fmod(position, max) + max, max);
  return std::clamp(position, 0.0f, max);
}

Vector3 SmoothPath::EvaluatePosition(float position, PathUnits units) {
  return transform()->TransformPoint(Local(ToPathUnits(Standardize(position, units), units)));
}

Vector3 SmoothPath::EvaluateTangent(float position, PathUnits units) {
  const float u = ToPathUnits(Standardize(position, units), units);
  const float max = MaxUnit();
  // The direction is taken between two points 0.01 path units to either side, cut off at the ends
  // of the path, where it becomes one-sided.
  const float a = std::max(0.0f, u - 0.01f), b = std::min(max, u + 0.01f);
  const Vector3 d = transform()->TransformDirection(Local(b) - Local(a));
  const Vector3 n = math::Normalize(d);
  return glm::length(n) > 0 ? n : transform()->forward();
}

const FieldTable& SmoothPath::Schema() {
  static const FieldTable table = FieldTable::Of<SmoothPath>()
                                      .Field("waypoints", &SmoothPath::waypoints)
                                      .Field("looped", &SmoothPath::looped);
  return table;
}

// ---- DollyCart ----

void DollyCart::SetPosition(float position) {
  SmoothPath* p = path.get();
  // Without a path the raw value is kept, and the first Update that has one standardises it.
  position_ = p ? p->Standardize(position, positionUnits) : position;
  Place();
}

bool DollyCart::AtEnd() {
  SmoothPath* p = path.get();
  if (!p || p->looped) return false;
  // A position far past any real path clamps to the end, which gives the maximum in the cart's own
  // units.
  return position_ >= p->Standardize(1e30f, positionUnits);
}

void DollyCart::Update() {
  SmoothPath* p = path.get();
  if (!p) return;
  // Speed is in `positionUnits` per second, so the same number means a different pace in each
  // unit. A negative speed runs the cart backwards.
  position_ = p->Standardize(position_ + speed * Time::deltaTime(), positionUnits);
  Place();
}

void DollyCart::Place() {
  SmoothPath* p = path.get();
  if (!p || p->waypoints.empty()) return;
  transform()->SetPosition(p->EvaluatePosition(position_, positionUnits));
  const Vector3 ahead = p->EvaluateTangent(position_, positionUnits);
  transform()->SetRotation(math::LookRotation(ahead));
}

const FieldTable& DollyCart::Schema() {
  static const FieldTable table = FieldTable::Of<DollyCart>()
                                      .Field("path", &DollyCart::path)
                                      .Field("speed", &DollyCart::speed)
                                      .Field("positionUnits", &DollyCart::positionUnits)
                                      .Field("position", &DollyCart::position_);
  return table;
}

}  // namespace engine
