#pragma once
// The path finder of one engine (a service): the navigation graph the characters that walk on
// their own search, its bounds set by the area the lead is in and scanned again when a door opens
// or shuts. Each scan counts up `version`, so a follower searches its path again on the new graph.
#include <cstdint>

#include "engine/nav/NavGrid.h"

namespace engine {

class Engine;

class Pathfinder {
 public:
  explicit Pathfinder(Engine& engine) : engine_(engine) {}
  static Pathfinder& Of(Engine& engine);

  NavGrid& graph() { return graph_; }
  const NavGrid& graph() const { return graph_; }
  // New bounds; they take effect at the next scan.
  void SetBounds(const Vector3& center, const Vector3& size) { graph_.SetBounds(center, size); }
  // Scans every graph against the physics world as it stands.
  void Scan();
  uint64_t version() const { return version_; }

 private:
  Engine& engine_;
  NavGrid graph_;
  uint64_t version_ = 0;
};

}  // namespace engine
