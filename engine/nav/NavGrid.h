#pragma once
// A walkable grid over one flat box of the ground (its bounds: centre and size), for the paths a
// character walks on its own. Every cell of the bounds is ground; a cell is blocked when a disc of
// the walker's radius at its centre overlaps a solid collider that physics does not move (a wall,
// a shut door) within the bounds' height. The blocked cells are worked out by `Scan` and stand
// until the next scan, so a door opened or shut is seen once the graph is scanned again.
//
// `FindPath` runs A* over the free cells (eight neighbours, a diagonal only where both cells beside
// it are free, so a path never cuts a corner) and then drops every waypoint the walker can reach in
// a straight line from the one before it. Its buffers are sized by `Scan`, so a search allocates
// nothing once the path vector has room.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class NavGrid {
 public:
  enum class PathResult {
    Found,        // `out` holds the waypoints after the start, the last one the goal
    Unreachable,  // no free cells join the two; `out` is empty
    NoGraph,      // never scanned, or bounds without a cell; `out` is empty
  };

  // The box to cover: its centre and its full size (the height is the range walls count in).
  void SetBounds(const Vector3& center, const Vector3& size);
  const Vector3& center() const { return center_; }
  const Vector3& size() const { return size_; }
  float cellSize = 0.5f;
  float agentRadius = 0.5f;

  // Works the blocked cells out from the solid footprints (the physics world's, or given ones).
  void Scan(const PhysicsWorld& world);
  void Scan(const std::vector<PhysicsWorld::Footprint>& solids);
  bool scanned() const { return !blocked_.empty(); }
  int width() const { return width_; }
  int depth() const { return depth_; }
  bool Blocked(int x, int z) const { return blocked_[Index(x, z)] != 0; }
  // Whether the point lies on a free cell of the bounds.
  bool Walkable(const Vector3& p) const;

  // The path from `from` to `to` into `out` (cleared first). A start or goal on a blocked cell or
  // outside the bounds is moved to the nearest free cell.
  PathResult FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& out);

 private:
  int Index(int x, int z) const { return z * width_ + x; }
  bool CellOf(const Vector3& p, int& x, int& z) const;  // clamped; false outside the bounds
  Vector3 CellCentre(int cell, float y) const;
  int NearestFree(int x, int z) const;  // -1 when every cell is blocked
  bool LineOfSight(const Vector3& a, const Vector3& b) const;

  Vector3 center_{0.0f};
  Vector3 size_{0.0f};
  Vector3 origin_{0.0f};  // the corner of cell (0, 0)
  int width_ = 0, depth_ = 0;
  std::vector<uint8_t> blocked_;
  std::vector<PhysicsWorld::Footprint> solids_;
  // The search's own buffers, sized by Scan.
  std::vector<float> cost_;
  std::vector<int32_t> parent_;
  std::vector<uint8_t> state_;
  std::vector<std::pair<float, int32_t>> open_;
  std::vector<int32_t> cells_;
};

}  // namespace engine
