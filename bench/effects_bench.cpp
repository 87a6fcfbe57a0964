// A battle's fighters without their game logic: 31 animated models (30 enemies and the lead),
// each looping a clip whose events reach a receiver on the animator's object, with a skinned
// renderer flashing through its property block, and 60 looping particle systems. Reported: the
// time of a whole engine frame (the draw list's world shapes included) and the allocations per
// steady-state frame, which should be none. Goal: 50 µs a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualMarker.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// The receiver of the clip events, as the fighters' event tag: counts, and flashes the body on a hit.
struct Receiver : Component {
  SkinnedMeshRenderer* body = nullptr;
  MaterialPropertyBlock block;
  int64_t heard = 0;
  void Awake() override {
    for (const char* fn : {"PlayAudio", "PlaySelfVFX", "PlayShake"})
      RegisterMessage(fn, [this](const MessageArg&) { ++heard; });
    RegisterMessage("PlayAttackBoom", [this](const MessageArg& m) {
      ++heard;
      block.SetFloat(kIsWhite, static_cast<float>(m.intValue & 1));
      body->SetPropertyBlock(block);
    });
  }
};

std::shared_ptr<ClipSetAsset> FighterClips() {
  std::vector<AnimationClip> clips(1);
  clips[0].name = "attack1";
  clips[0].length = 0.6f;
  clips[0].loop = true;
  auto ev = [](float t, const char* fn, const char* text, int i) {
    AnimationEvent e;
    e.time = t;
    e.functionName = fn;
    e.stringParameter = text;
    e.intParameter = i;
    return e;
  };
  clips[0].events = {ev(0.0f, "PlayAudio", "attack_1", 0), ev(0.15f, "PlaySelfVFX", "fx_kdk_cc", 0),
                     ev(0.3f, "PlayAttackBoom", "", 1), ev(0.45f, "PlayAttackBoom", "", 2), ev(0.6f, "PlayShake", "", 0)};
  return ClipSetAsset::Of(std::move(clips));
}

struct Battle {
  Engine engine;
  UiSystem* ui = nullptr;
  std::vector<Receiver*> receivers;
  std::vector<ParticleSystem*> effects;

  Battle() {
    Screen::SetSize(engine, 1280, 720);
    ui = &UiSystem::Install(engine);
    auto clips = FighterClips();
    for (int i = 0; i < 31; ++i) {
      GameObject* model = GameObject::Create(i == 0 ? "Lead" : "Enemy" + std::to_string(i));
      model->transform()->SetPosition({static_cast<float>(i % 8) * 2.0f - 7.0f, 0, static_cast<float>(i / 8) * 2.0f});
      model->AddComponent<VisualMarker>();
      GameObject* body = GameObject::Create("Body", model);
      auto* renderer = body->AddComponent<SkinnedMeshRenderer>();
      renderer->material();
      auto* animator = body->AddComponent<Animator>();
      animator->SetClips(clips);
      auto* receiver = body->AddComponent<Receiver>();
      receiver->body = renderer;
      receivers.push_back(receiver);
      animator->Play("attack1", 0, static_cast<float>(i) / 31.0f);  // not all in step
    }
    for (int i = 0; i < 60; ++i) {
      GameObject* fx = GameObject::Create("fx" + std::to_string(i));
      fx->transform()->SetPosition({static_cast<float>(i % 10) - 5.0f, 0, static_cast<float>(i / 10) - 3.0f});
      auto* p = fx->AddComponent<ParticleSystem>();
      p->loop = true;
      p->emissionRate = 30;
      p->startLifetime = 0.8f;
      effects.push_back(p);
    }
    engine.Step(120);  // every system full, every list grown, every clip looped
  }
};

void BM_FightersFrame(benchmark::State& state) {
  Battle b;
  const uint64_t before = AllocationCount();
  for (auto _ : state) b.engine.Frame();
  const double perFrame = AllocationsPer(before, static_cast<double>(state.iterations()));
  state.counters["allocs_per_frame"] = AllocationsCounted() ? perFrame : -1;  // -1: not counted in this build
  int64_t heard = 0;
  for (const Receiver* r : b.receivers) heard += r->heard;
  state.counters["events"] = static_cast<double>(heard);
  size_t particles = 0;
  for (const ParticleSystem* p : b.effects) particles += p->particleCount();
  state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_FightersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
