/*
 * Turns solid footprints into a grid of free and blocked cells and searches it for walking paths.
 * Scan fixes the grid's size and origin, marks the blocked cells and sizes the search buffers, so
 * it has to run before any lookup. FindPath then snaps both ends to free cells, runs A* in cell
 * units, follows the parent links back from the goal and thins the result by line of sight.
 * Searches share the member buffers, so two cannot run on one grid at the same time.
 */
#include "engine/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace engine {

namespace {

constexpr float kDiagonal = 1.41421356f;
enum : uint8_t { kUnseen = 0, kOpen = 1, kClosed = 2 };

// Cheapest cost between two cells with no walls: diagonals for the shorter side, straight steps
// for the rest. For 5 by 2 cells that is 3 + 2 * 1.414 = 5.83. It never exceeds the real cost,
// which A* needs to find a shortest path.
float Octile(int dx, int dz) {
  dx = std::abs(dx);
  dz = std::abs(dz);
  return static_cast<float>(std::max(dx, dz) - std::min(dx, dz)) + kDiagonal * static_cast<float>(std::min(dx, dz));
}

}  // namespace

// The stored grid keeps its old origin and cell counts until the next Scan.
void NavGrid::SetBounds(const Vector3& center, const Vector3& size) {
  center_ = center;
  size_ = glm::abs(size);
}

void NavGrid::Scan(const PhysicsWorld& world) {
  solids_.clear();
  world.SolidFootprints(solids_);
  Scan(solids_);
}

void NavGrid::Scan(const std::vector<PhysicsWorld::Footprint>& solids) {
  // The member itself is corrected because CellOf and CellCentre use it later. For the same reason
  // a changed cellSize needs a new Scan before the next lookup.
  if (cellSize <= 0) cellSize = 0.5f;
  const float cell = cellSize;
  // Only whole cells count: a size of 10.3 with 0.5 cells gives 20 cells, centred in the bounds.
  // The small term keeps a quotient just under a whole number from losing a cell. A zero count
  // leaves the grid empty, which scanned() reports as false.
  width_ = std::max(0, static_cast<int>(std::floor(size_.x / cell + 1e-4f)));
  depth_ = std::max(0, static_cast<int>(std::floor(size_.z / cell + 1e-4f)));
  origin_ = center_ - Vector3(static_cast<float>(width_) * cell, 0, static_cast<float>(depth_) * cell) * 0.5f;
  const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(depth_);
  blocked_.assign(n, 0);
  cost_.assign(n, 0);
  parent_.assign(n, -1);
  state_.assign(n, kUnseen);
  open_.clear();
  // Each cell is closed once and then pushes at most eight neighbours, plus one entry for the
  // start, so the heap never outgrows this.
  open_.reserve(n * 8 + 1);
  cells_.clear();
  cells_.reserve(n);
  const float yMin = center_.y - size_.y * 0.5f, yMax = center_.y + size_.y * 0.5f;
  PhysicsWorld::Footprint disc;
  disc.radius = std::max(0.0f, agentRadius);
  disc.yMin = yMin;
  disc.yMax = yMax;
  for (const PhysicsWorld::Footprint& wall : solids) {
    if (wall.yMax < yMin || wall.yMin > yMax) continue;
    // Only the cells under the wall's ground bounds, widened by the radius, can touch it.
    Vector2 low, high;
    if (wall.box) {
      // Ground extent of a turned box: with half sizes 2 and 1 at 45 degrees, it reaches 0.707 * 2
      // + 0.707 * 1 = 2.12 along both x and z.
      const Vector2 reach = glm::abs(wall.axisU) * wall.half.x + glm::abs(wall.axisV) * wall.half.y;
      low = wall.centre - reach;
      high = wall.centre + reach;
    } else {
      low = glm::min(wall.p0, wall.p1) - Vector2(wall.radius);
      high = glm::max(wall.p0, wall.p1) + Vector2(wall.radius);
    }
    low -= Vector2(disc.radius + cell);
    high += Vector2(disc.radius + cell);
    // A footprint's y component is world z. A wall beside the grid ends up with a first index
    // above its last, so the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((low.x - origin_.x) / cell)));
    const int z0 = std::max(0, static_cast<int>(std::floor((low.y - origin_.z) / cell)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor((high.x - origin_.x) / cell)));
    const int z1 = std::min(depth_ - 1, static_cast<int>(std::floor((high.y - origin_.z) / cell)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        uint8_t& b = blocked_[static_cast<size_t>(Index(x, z))];
        if (b) continue;
        const Vector3 c = CellCentre(Index(x, z), 0);
        // With both ends at the cell centre, the segment shrinks to a disc of the agent's radius.
        disc.p0 = disc.p1 = Vector2(c.x, c.z);
        if (PhysicsWorld::Overlap(disc, wall)) b = 1;
      }
  }
}

// Cell 23 in a grid 10 wide is x 3, z 2; the added half moves from the cell's corner to its
// middle.
Vector3 NavGrid::CellCentre(int cell, float y) const {
  const int x = cell % width_, z = cell / width_;
  return {origin_.x + (static_cast<float>(x) + 0.5f) * cellSize, y, origin_.z + (static_cast<float>(z) + 0.5f) * cellSize};
}

bool NavGrid::CellOf(const Vector3& p, int& x, int& z) const {
  const float fx = std::floor((p.x - origin_.x) / cellSize), fz = std::floor((p.z - origin_.z) / cellSize);
  const bool inside = fx >= 0 && fz >= 0 && fx < static_cast<float>(width_) && fz < static_cast<float>(depth_);
  // Clamping before the cast keeps far-off points within int range. It needs at least one cell
  // each way, so callers check scanned() first.
  x = static_cast<int>(std::clamp(fx, 0.0f, static_cast<float>(width_ - 1)));
  z = static_cast<int>(std::clamp(fz, 0.0f, static_cast<float>(depth_ - 1)));
  return inside;
}

bool NavGrid::Walkable(const Vector3& p) const {
  if (!scanned()) return false;
  int x, z;
  return CellOf(p, x, z) && !Blocked(x, z);
}

// Compares squared distances in cells over the whole grid; on a tie the first cell in row order
// wins.
int NavGrid::NearestFree(int x, int z) const {
  int best = -1;
  int bestDistance = std::numeric_limits<int>::max();
  for (int cz = 0; cz < depth_; ++cz)
    for (int cx = 0; cx < width_; ++cx) {
      if (Blocked(cx, cz)) continue;
      const int d = (cx - x) * (cx - x) + (cz - z) * (cz - z);
      if (d < bestDistance) {
        bestDistance = d;
        best = Index(cx, cz);
      }
    }
  return best;
}

// Samples the segment a quarter cell apart: every cell it crosses must be free. The blocked
// cells already carry the walker's radius, so free cells along the line keep it clear of walls.
bool NavGrid::LineOfSight(const Vector3& a, const Vector3& b) const {
  const Vector2 d(b.x - a.x, b.z - a.z);
  const float length = glm::length(d);
  // A length of 3 with 0.5 cells gives 24 steps and 25 samples, both ends included. The minimum of
  // one avoids dividing by zero when the points coincide.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (cellSize * 0.25f))));
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    int x, z;
    if (!CellOf(Vector3(a.x + d.x * t, 0, a.z + d.y * t), x, z) || Blocked(x, z)) return false;
  }
  return true;
}

NavGrid::PathResult NavGrid::FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& out) {
  out.clear();
  if (!scanned()) return PathResult::NoGraph;
  int sx, sz, gx, gz;
  CellOf(from, sx, sz);
  const bool goalInside = CellOf(to, gx, gz);
  int start = Index(sx, sz), goal = Index(gx, gz);
  if (blocked_[static_cast<size_t>(start)]) start = NearestFree(sx, sz);
  const bool goalMoved = !goalInside || blocked_[static_cast<size_t>(goal)];
  if (goalMoved) goal = NearestFree(gx, gz);
  if (start < 0 || goal < 0) return PathResult::Unreachable;
  gx = goal % width_;
  gz = goal / width_;

  // Only the states need resetting: cost and parent are read just for cells this search has
  // already opened.
  std::fill(state_.begin(), state_.end(), kUnseen);
  open_.clear();
  // The standard heap functions keep the largest entry on top, so the reversed comparison makes it
  // the lowest estimated total.
  const auto later = std::greater<std::pair<float, int32_t>>();
  cost_[static_cast<size_t>(start)] = 0;
  parent_[static_cast<size_t>(start)] = -1;
  state_[static_cast<size_t>(start)] = kOpen;
  open_.push_back({Octile(sx - gx, sz - gz), start});
  bool found = false;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const int32_t cell = open_.back().second;
    open_.pop_back();
    if (state_[static_cast<size_t>(cell)] == kClosed) continue;  // a stale entry
    state_[static_cast<size_t>(cell)] = kClosed;
    if (cell == goal) {
      found = true;
      break;
    }
    const int cx = cell % width_, cz = cell / width_;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        const int nx = cx + dx, nz = cz + dz;
        if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_ || Blocked(nx, nz)) continue;
        if (dx != 0 && dz != 0 && (Blocked(cx + dx, cz) || Blocked(cx, cz + dz))) continue;  // no corner cutting
        const int32_t next = Index(nx, nz);
        const size_t ni = static_cast<size_t>(next);
        if (state_[ni] == kClosed) continue;
        const float g = cost_[static_cast<size_t>(cell)] + (dx != 0 && dz != 0 ? kDiagonal : 1.0f);
        // A cheaper way to an open cell pushes a second entry instead of updating the first; the
        // older one is skipped when popped, as the cell is closed by then.
        if (state_[ni] == kOpen && g >= cost_[ni]) continue;
        cost_[ni] = g;
        parent_[ni] = cell;
        state_[ni] = kOpen;
        open_.push_back({g + Octile(nx - gx, nz - gz), next});
        std::push_heap(open_.begin(), open_.end(), later);
      }
  }
  if (!found) return PathResult::Unreachable;

  cells_.clear();
  for (int32_t c = goal; c >= 0; c = parent_[static_cast<size_t>(c)]) cells_.push_back(c);
  std::reverse(cells_.begin(), cells_.end());  // start first
  // A free goal cell keeps the exact destination; a moved goal becomes a cell centre at the
  // requested height.
  const Vector3 end = goalMoved ? CellCentre(goal, to.y) : to;
  // Line-of-sight smoothing: from each kept point, the farthest waypoint it sees directly.
  Vector3 anchor = from;
  // Cell 0 is where the walk starts, so it gives no waypoint.
  size_t i = 1;
  while (i < cells_.size()) {
    // The next cell is accepted without a sight test, so every round advances by at least one.
    size_t reach = i;
    for (size_t k = i + 1; k < cells_.size(); ++k) {
      const Vector3 p = k + 1 == cells_.size() ? end : CellCentre(cells_[k], from.y);
      if (!LineOfSight(anchor, p)) break;
      reach = k;
    }
    // The end point is added once, after the loop, which also covers a path of a single cell.
    if (reach + 1 == cells_.size()) break;
    anchor = CellCentre(cells_[reach], from.y);
    out.push_back(anchor);
    i = reach + 1;
  }
  out.push_back(end);
  return PathResult::Found;
}

}  // namespace engine
