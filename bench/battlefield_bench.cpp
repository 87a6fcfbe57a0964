// The battlefield's engine work per frame: one physics step with 31 bodies (the lead and 30
// enemies walking about) among 40 triggers and 4 walls; the camera update (follow rig, a dolly
// rig waiting, a shake running); and the world's part of the draw list. Goal: the physics step
// and the camera update together within 30 µs, and no allocation in steady state.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/SmoothPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/VisualMarker.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

struct Counter : Component {
  int* hits = nullptr;
  void OnTriggerEnter(Component*) override { ++*hits; }
  void OnTriggerExit(Component*) override { ++*hits; }
};

struct Field {
  Engine engine;
  PhysicsWorld* world = nullptr;
  CameraBrain* brain = nullptr;
  std::vector<Rigidbody*> bodies;
  GameObject* lead = nullptr;
  int notices = 0;
  float t = 0;

  Field() {
    Screen::SetSize(1280, 720);
    UiSystem::Install(engine);
    world = &PhysicsWorld::Of(engine);
    GameObject::Create("Ground")->AddComponent<VisualMarker>()->shape = VisualMarker::Shape::Ground;
    for (int i = 0; i < 31; ++i) {
      GameObject* o = GameObject::Create(i == 0 ? "Lead" : "Enemy_" + std::to_string(i));
      o->SetLayer(i == 0 ? "Master" : "Enemy");
      o->transform()->SetPosition({std::cos(i * 0.7f) * (2.0f + i * 0.3f), 0, std::sin(i * 0.7f) * (2.0f + i * 0.3f)});
      auto* cap = o->AddComponent<CapsuleCollider>();
      cap->center = {0, 1, 0};
      cap->radius = 0.4f;
      bodies.push_back(o->AddComponent<Rigidbody>());
      o->AddComponent<Counter>()->hits = &notices;
      auto* m = o->AddComponent<VisualMarker>();
      m->shape = VisualMarker::Shape::Figure;
      m->label = i == 0 ? "主角" : "妖兽";
      if (i == 0) lead = o;
    }
    for (int i = 0; i < 40; ++i) {
      GameObject* o = GameObject::Create("Trigger_" + std::to_string(i));
      o->transform()->SetPosition({std::cos(i * 0.157f) * 7.0f, 0.5f, std::sin(i * 0.157f) * 7.0f});
      Collider* c = (i % 2) ? static_cast<Collider*>(o->AddComponent<SphereCollider>())
                            : static_cast<Collider*>(o->AddComponent<BoxCollider>());
      c->isTrigger = true;
      o->AddComponent<VisualMarker>()->shape = (i % 2) ? VisualMarker::Shape::Ring : VisualMarker::Shape::Warning;
    }
    for (int i = 0; i < 4; ++i) {
      GameObject* o = GameObject::Create("Wall_" + std::to_string(i));
      const float a = i * 1.5708f;
      o->transform()->SetPosition({std::cos(a) * 14.0f, 1, std::sin(a) * 14.0f});
      o->transform()->LookAt({0, 1, 0});
      o->AddComponent<BoxCollider>()->size = {28, 2, 1};
    }
    brain = &CameraBrain::MainOf(engine);
    GameObject* follow = GameObject::Create("MainCameraAttack");
    follow->AddComponent<VirtualCamera>()->SetFollow(lead);
    GameObject* track = GameObject::Create("DollyTrack");
    auto* path = track->AddComponent<SmoothPath>();
    path->waypoints = {{0, 3, -5}, {3, 3, -3}, {5, 3, 0}};
    GameObject* cartObject = GameObject::Create("DollyCart");
    auto* cart = cartObject->AddComponent<DollyCart>();
    cart->path = path;
    cart->speed = 1;
    auto* dolly = GameObject::Create("attack1", cartObject)->AddComponent<VirtualCamera>();
    dolly->SetLookAt(lead);
    dolly->gameObject()->SetActive(false);
    lead->AddComponent<ImpulseSource>()->GenerateImpulse();
    for (int i = 0; i < 120; ++i) Move(), engine.Frame();  // every table and buffer at its size
  }
  // The fighters walk round in circles, in and out of the triggers.
  void Move() {
    t += 1.0f / 60.0f;
    for (size_t i = 0; i < bodies.size(); ++i) {
      const float a = t * 0.8f + static_cast<float>(i);
      bodies[i]->SetVelocity({std::cos(a) * 3.0f, bodies[i]->velocity().y, std::sin(a) * 3.0f});
    }
  }
};

void Report(benchmark::State& state, uint64_t before, const Field& f) {
  const double per = AllocationsPer(before, static_cast<double>(state.iterations()));
  state.counters["allocs_per_frame"] = AllocationsCounted() ? per : -1;  // -1: not counted in this build
  state.counters["contacts"] = static_cast<double>(f.world->contactCount());
}

void BM_PhysicsStep(benchmark::State& state) {
  Field f;
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    f.Move();
    f.world->Step(1.0f / 60.0f);
  }
  Report(state, before, f);
  state.counters["notices"] = f.notices;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_CameraUpdate(benchmark::State& state) {
  Field f;
  auto* shake = f.lead->GetComponent<ImpulseSource>();
  int frame = 0;
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    if (++frame % 20 == 0) shake->GenerateImpulse();
    f.engine.time().time += 1.0 / 60.0;  // the impulses run on game time
    f.brain->Tick(1.0f / 60.0f);
  }
  Report(state, before, f);
}
BENCHMARK(BM_CameraUpdate)->Unit(benchmark::kMicrosecond);

// The world's part of the draw list: the ground, 31 fighters and 40 markers projected and sorted.
void BM_WorldDrawList(benchmark::State& state) {
  Field f;
  UiSystem* ui = f.engine.Get<UiSystem>();
  const uint64_t before = AllocationCount();
  for (auto _ : state) ui->Prepare();
  Report(state, before, f);
  state.counters["pieces"] = static_cast<double>(ui->drawList().shapes.size());
}
BENCHMARK(BM_WorldDrawList)->Unit(benchmark::kMicrosecond);

// A whole engine frame of the battlefield (fixed step with physics, cameras, draw list).
void BM_BattlefieldFrame(benchmark::State& state) {
  Field f;
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    f.Move();
    f.engine.Frame();
  }
  Report(state, before, f);
}
BENCHMARK(BM_BattlefieldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
