/*
 * Moves an object along waypoints towards a destination, searching lazily. SetDestination only
 * resets the state; the next Update with canSearch on runs Search from wherever the object then
 * stands, and later Updates spend each frame's travel distance along the path. A changed finder
 * version triggers another search until the end is reached.
 */
#include "engine/nav/PathFollower.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/Pathfinder.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/time/Time.h"

namespace engine {

// Built on the first call and shared afterwards; it lists the settings but none of the walking
// state.
const FieldTable& PathFollower::Schema() {
  static const FieldTable table = FieldTable::Of<PathFollower>()
                                      .Field("canSearch", &PathFollower::canSearch)
                                      .Field("canMove", &PathFollower::canMove)
                                      .Field("maxSpeed", &PathFollower::maxSpeed)
                                      .Field("endReachedDistance", &PathFollower::endReachedDistance);
  return table;
}

void PathFollower::Awake() { path_.reserve(64); }

void PathFollower::SetDestination(const Vector3& destination) {
  destination_ = destination;
  hasDestination_ = true;
  searched_ = false;
  reached_ = false;
  path_.clear();
  next_ = 0;
}

void PathFollower::ClearDestination() {
  hasDestination_ = false;
  searched_ = false;
  path_.clear();
  next_ = 0;
}

void PathFollower::Search() {
  Engine* eng = engine();
  Pathfinder* finder = eng ? eng->Get<Pathfinder>() : nullptr;
  const Vector3 from = transform()->position();
  NavGrid::PathResult result = NavGrid::PathResult::NoGraph;
  if (finder) {
    // Remembering the version searched lets Update notice any later scan.
    graphVersion_ = finder->version();
    result = finder->graph().FindPath(from, destination_, path_);
  }
  searched_ = true;
  next_ = 0;
  straight_ = result != NavGrid::PathResult::Found;
  if (straight_) {
    Log::Warning("寻路失败, 直线前往目标点 (" + std::to_string(destination_.x) + ", " + std::to_string(destination_.z) +
                 ")");
    path_.clear();
    // The destination as sole waypoint lets Update walk straight without a separate case.
    path_.push_back(destination_);
  }
}

void PathFollower::Update() {
  if (!hasDestination_ || reached_) return;
  if (canSearch) {
    Engine* eng = engine();
    const Pathfinder* finder = eng ? eng->Get<Pathfinder>() : nullptr;
    if (!searched_ || (finder && finder->version() != graphVersion_)) Search();
  }
  // With canSearch off, a path found earlier is still followed, but a new destination waits.
  if (!canMove || !searched_) return;
  Transform* t = transform();
  Vector3 p = t->position();
  float step = std::max(0.0f, maxSpeed) * Time::deltaTime();
  Vector3 heading(0.0f);
  // One frame may pass several waypoints: with a step of 0.3 and a waypoint 0.2 away, the
  // remaining 0.1 goes towards the next.
  while (next_ < path_.size()) {
    const Vector3 target = path_[next_];
    const Vector3 d = target - p;
    const float distance = glm::length(d);
    const bool last = next_ + 1 == path_.size();
    if (distance <= (last ? endReachedDistance : 1e-4f) && last) {
      reached_ = true;
      break;
    }
    if (distance > 1e-6f) heading = d / distance;
    if (step <= 0) break;
    if (step >= distance) {
      p = target;
      step -= distance;
      if (last) {
        reached_ = true;
        break;
      }
      ++next_;
    } else {
      p += heading * step;
      // The loop runs once more with no step left, so arrival is noticed in the same frame: from
      // 0.35 away, a step of 0.3 leaves 0.05, within the default 0.1.
      step = 0;
    }
  }
  t->SetPosition(p);
  // Dropping the height keeps the object upright, and the length check avoids normalizing a zero
  // vector.
  const Vector3 flat(heading.x, 0, heading.z);
  if (glm::length(flat) > 1e-4f) t->SetRotation(math::LookRotation(glm::normalize(flat)));
}

void RegisterNavComponents(Engine& engine) { ComponentRegistry::Of(engine).Register<PathFollower>("PathFollower"); }

}  // namespace engine
