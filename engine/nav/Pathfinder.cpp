/*
 * Keeps one navigation graph per engine and counts its scans so followers can notice changes.
 */
#include "engine/nav/Pathfinder.h"

#include "engine/core/Engine.h"

namespace engine {

Pathfinder& Pathfinder::Of(Engine& engine) { return engine.GetOrAdd<Pathfinder>(engine); }

void Pathfinder::Scan() {
  graph_.Scan(PhysicsWorld::Of(engine_));
  ++version_;
}

}  // namespace engine
