#pragma once
// Walks its object to a destination along the path finder's graph: with `canSearch` it searches a
// path whenever the destination is new or the graph was scanned again, with `canMove` it moves the
// object along that path at `maxSpeed` units a second of scaled time, turning it to face the way.
// A destination the graph cannot reach (walls all round, no graph) is logged and walked to in a
// straight line, so a character is never left standing. A frame allocates nothing once the path
// has had room for its waypoints.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Engine;

class PathFollower : public Component {
 public:
  static const FieldTable& Schema();

  bool canSearch = true;
  bool canMove = true;
  float maxSpeed = 3.0f;
  float endReachedDistance = 0.1f;

  void SetDestination(const Vector3& destination);
  // No destination: the path is dropped and the object stands.
  void ClearDestination();
  bool hasDestination() const { return hasDestination_; }
  const Vector3& destination() const { return destination_; }
  // At the destination (within endReachedDistance) since the last one was set.
  bool reachedEndOfPath() const { return reached_; }
  // The waypoints still ahead, the next one first.
  const std::vector<Vector3>& path() const { return path_; }
  size_t nextWaypoint() const { return next_; }
  // The last search found no way and the follower walks straight.
  bool walkingStraight() const { return straight_; }

  void Awake() override;
  void Update() override;

 private:
  void Search();

  Vector3 destination_{0.0f};
  bool hasDestination_ = false;
  bool searched_ = false;
  bool reached_ = false;
  bool straight_ = false;
  uint64_t graphVersion_ = 0;
  std::vector<Vector3> path_;
  size_t next_ = 0;
};

void RegisterNavComponents(Engine& engine);

}  // namespace engine
