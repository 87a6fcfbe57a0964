// Blows in a battle frame.
// - 20 homing bullets chasing 20 targets that keep moving: each re-aims at most every 0.2 s and
//   rebuilds its 20-point path only then. Goal: a frame within 50 µs; allocations only at the
//   re-aims (a check every 13 frames at 60 a second: about 1.5 paths a frame).
// - The same bullets chasing targets that stand still: no path is ever rebuilt. Goal: no
//   allocation in steady state.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "actors/Bullet/Bullet.h"
#include "actors/Install.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/Common/World.h"
#include "framework/Install.h"

namespace {

using Game::Scripts::Game::Bullet::Lead::LeadSingleTrackBullet;

struct Chase {
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  std::vector<engine::GameObject*> targets;
  bool moving;
  int frame = 0;

  explicit Chase(bool movingTargets) : moving(movingTargets) {
    Framework::InstallFramework(*engine);
    Game::Scripts::Game::InstallActors(*engine);
    for (int i = 0; i < 20; ++i) {
      auto* target = engine::GameObject::Create("Enemy");
      target->transform()->SetPosition({static_cast<float>(i), 0, 30});
      targets.push_back(target);
      auto* bullet = engine::GameObject::Create("fx_fly")->AddComponent<LeadSingleTrackBullet>();
      bullet->SetStartPosition({0, 1, 0});
      bullet->SetTarget(target);
      bullet->Run(1e6f);  // never arrives while measured
    }
    for (int i = 0; i < 60; ++i) Frame();
  }
  ~Chase() { Framework::ResetWorld(); }

  void Frame() {
    ++frame;
    if (moving)
      for (size_t i = 0; i < targets.size(); ++i) {
        const float a = static_cast<float>(frame) * 0.02f + static_cast<float>(i);
        targets[i]->transform()->SetPosition({std::cos(a) * 10.0f, 0, 30 + std::sin(a) * 10.0f});
      }
    engine->Frame();
  }
};

void Measure(benchmark::State& state, bool moving) {
  Chase chase(moving);
  const uint64_t before = AllocationCount();
  for (auto _ : state) chase.Frame();
  const double per = AllocationsPer(before, static_cast<double>(state.iterations()));
  state.counters["allocs_per_frame"] = AllocationsCounted() ? per : -1;
}

void BM_HomingBulletsChasingMovingTargets(benchmark::State& state) { Measure(state, true); }
BENCHMARK(BM_HomingBulletsChasingMovingTargets)->Unit(benchmark::kMicrosecond);

void BM_HomingBulletsWithTargetsStandingStill(benchmark::State& state) { Measure(state, false); }
BENCHMARK(BM_HomingBulletsWithTargetsStandingStill)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
