// The navigation of one tomb area (18 x 24 units, side walls, two cross walls with door gaps):
// a rescan, a path across it, and a path follower's frame (which must allocate nothing).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/Collider.h"

namespace {

using namespace engine;

void Wall(Vector3 at, Vector3 size) {
  GameObject* o = GameObject::Create("wall");
  o->transform()->SetPosition(at);
  o->AddComponent<BoxCollider>()->size = size;
}

// The area's walls: its sides, its ends and two cross walls with a 4-unit gap each, the far gap
// shut by a door, plus a few pillars in the arena.
void BuildArea(Engine& engine) {
  Wall({-9, 1, 0}, {0.5f, 2, 24});
  Wall({9, 1, 0}, {0.5f, 2, 24});
  Wall({0, 1, -12}, {18, 2, 0.5f});
  Wall({0, 1, 12}, {18, 2, 0.5f});
  for (float z : {-4.0f, 9.0f}) {
    Wall({-5.5f, 1, z}, {7, 2, 0.5f});
    Wall({5.5f, 1, z}, {7, 2, 0.5f});
  }
  for (int i = 0; i < 6; ++i) Wall({-6.0f + 2.4f * static_cast<float>(i), 1, 2.0f + static_cast<float>(i % 2) * 3}, {1, 2, 1});
  Pathfinder::Of(engine).SetBounds({0, 0, 0}, {18, 4, 24});
  engine.Frame();
}

void BM_NavAreaRescan(benchmark::State& state) {
  Engine engine;
  BuildArea(engine);
  Pathfinder& finder = Pathfinder::Of(engine);
  for (auto _ : state) {
    finder.Scan();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_NavAreaRescan)->Unit(benchmark::kMicrosecond);

void BM_NavPathAcrossArea(benchmark::State& state) {
  Engine engine;
  BuildArea(engine);
  Pathfinder& finder = Pathfinder::Of(engine);
  finder.Scan();
  std::vector<Vector3> path;
  path.reserve(64);
  finder.graph().FindPath({-7, 0, -10}, {7, 0, 11}, path);
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(finder.graph().FindPath({-7, 0, -10}, {7, 0, 11}, path));
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_search"] = AllocationsPer(before, static_cast<double>(state.iterations()));
  state.counters["waypoints"] = static_cast<double>(path.size());
}
BENCHMARK(BM_NavPathAcrossArea)->Unit(benchmark::kMicrosecond);

// A follower walking to and fro across the area; each leg's search falls inside the frames timed.
void BM_NavFollowerFrame(benchmark::State& state) {
  Engine engine;
  BuildArea(engine);
  Pathfinder::Of(engine).Scan();
  GameObject* lead = GameObject::Create("lead");
  lead->transform()->SetPosition({-7, 0, -10});
  auto* follower = lead->AddComponent<PathFollower>();
  follower->maxSpeed = 6;
  const Vector3 ends[2] = {{7, 0, 11}, {-7, 0, -10}};
  int leg = 0;
  follower->SetDestination(ends[0]);
  engine.Step(3);
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    if (follower->reachedEndOfPath()) follower->SetDestination(ends[++leg % 2]);
    engine.Frame();
  }
  state.counters["allocs_per_frame"] = AllocationsPer(before, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_NavFollowerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
