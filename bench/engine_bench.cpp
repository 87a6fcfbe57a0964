// One engine frame with many live objects and running tweens: time per frame and heap
// allocations per frame (a steady frame must allocate nothing).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

struct Spinner : Component {
  void Update() override { transform()->Rotate(Vector3(0.0f, 0.5f, 0.0f)); }
};

// `objects` spinning objects; one in ten bobs on an endless yoyo, one in twenty also pulses its
// scale, one in fifty runs an endless sequence.
void Populate(int objects) {
  for (int i = 0; i < objects; ++i) {
    GameObject* o = GameObject::Create("obj");
    o->AddComponent<Spinner>();
    Transform* t = o->transform();
    if (i % 10 == 0)
      tw::MoveLocalY(t, 1.0f, 0.5f + 0.1f * static_cast<float>(i % 7))
          .SetLoops(-1, LoopType::Yoyo)
          .SetEase(Ease::InOutSine);
    if (i % 20 == 0) tw::Scale(t, 1.2f, 0.3f).SetLoops(-1, LoopType::Yoyo);
    if (i % 50 == 0) {
      auto seq = tw::Sequence();
      seq.Append(tw::MoveLocalX(t, 2.0f, 0.4f)).Append(tw::MoveLocalX(t, 0.0f, 0.4f)).AppendCallback([] {});
      seq.SetLoops(-1);
    }
  }
}

void BM_EngineFrame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Engine engine;
  TweenManager* tweens = InstallTweens(engine);
  Populate(objects);
  engine.Step(3);  // starts components and tweens, captures start values
  const uint64_t before = AllocationCount();
  for (auto _ : state) engine.Frame();
  state.counters["allocs_per_frame"] = AllocationsPer(before, static_cast<double>(state.iterations()));
  state.counters["tweens"] = static_cast<double>(tweens->ActiveCount());
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Short tweens started and finished every frame: the cost of creation (allocations expected: the
// driver and its callbacks; the records come from the pool).
void BM_TweenChurn(benchmark::State& state) {
  const int perFrame = static_cast<int>(state.range(0));
  Engine engine;
  InstallTweens(engine);
  Populate(100);
  GameObject* o = GameObject::Create("churn");
  engine.Step(3);
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) tw::MoveLocal(o->transform(), Vector3(1.0f), 0.05f).OnComplete([] {});
    engine.Frame();
  }
  state.counters["allocs_per_frame"] = AllocationsPer(before, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweenChurn)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Copying weak references to components and reading them, a third of them to destroyed ones:
// what every holder of a reference pays (no count to keep, one compare to read).
void BM_RefCopyRead(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  std::vector<Ref<Component>> refs;
  for (int i = 0; i < count; ++i) {
    GameObject* o = GameObject::Create("ref");
    refs.emplace_back(o->AddComponent<Spinner>());
    if (i % 3 == 0) Destroy(o);
  }
  engine.Frame();
  std::vector<Ref<Component>> copies(refs.size());
  for (auto _ : state) {
    size_t alive = 0;
    for (size_t i = 0; i < refs.size(); ++i) {
      copies[i] = refs[i];
      alive += copies[i] ? 1u : 0u;
    }
    benchmark::DoNotOptimize(alive);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_RefCopyRead)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
