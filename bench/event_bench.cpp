// The event bus: dispatching a batch of events and draining it to one listener each, through keys
// and by name, per payload kind; time per event and heap allocations per event (void and number
// events through a key must allocate nothing once the queue has grown).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Common/World.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewEventArgs.h"

namespace {

using namespace Framework::Manager;

// Names longer than the short-string buffer, as most of the game's are.
constexpr EventKey<void> VoidKey{"Main_HideTopAndBottom"};
constexpr EventKey<int> IntKey{"Loading_CSVProgressInt"};
constexpr EventKey<float> FloatKey{"Loading_CSVProgressFloat"};
constexpr EventKey<CloseViewEventArgs> ArgsKey{"Lobby_CloseDialogBench"};

struct Sink : Framework::Common::ListenerOwner {
  int64_t sum = 0;
  void OnVoid() { ++sum; }
  void OnInt(int v) { sum += v; }
  void OnFloat(float v) { sum += static_cast<int64_t>(v); }
  void OnArgs(const CloseViewEventArgs& a) { sum += a.IsDispose ? 1 : 0; }
  void OnAny(const EventBase& e) { sum += e.EventData.HasValue() ? 1 : 0; }
};

constexpr int kBatch = 64;

// One round: a batch of events dispatched, then one drain; counts per event.
template <class DispatchBatch>
void RunBatches(benchmark::State& state, EventManager* bus, DispatchBatch dispatch) {
  for (int warm = 0; warm < 4; ++warm) {  // the queue grows to the batch once
    dispatch();
    bus->DrainQueue();
  }
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    dispatch();
    bus->DrainQueue();
  }
  const double events = static_cast<double>(state.iterations()) * kBatch;
  state.counters["allocs_per_event"] = AllocationsPer(before, events);
  state.SetItemsProcessed(static_cast<int64_t>(events));
}

// The bus of a running game knows a few dozen names.
struct World {
  World() : engine(std::make_unique<engine::Engine>()), bus(EventManager::Instance()) {
    for (int i = 0; i < 40; ++i) bus->RecordEvent("Other_Event_" + std::to_string(i));
  }
  ~World() {
    Framework::ResetWorld();
    engine.reset();
  }
  std::unique_ptr<engine::Engine> engine;
  EventManager* bus;
  Sink sink;
};

void BM_KeyedVoid(benchmark::State& state) {
  World w;
  w.bus->AddListener(VoidKey, &w.sink, &Sink::OnVoid);
  RunBatches(state, w.bus, [&] {
    for (int i = 0; i < kBatch; ++i) w.bus->DispatchEvent(VoidKey);
  });
}
BENCHMARK(BM_KeyedVoid);

void BM_KeyedInt(benchmark::State& state) {
  World w;
  w.bus->AddListener(IntKey, &w.sink, &Sink::OnInt);
  RunBatches(state, w.bus, [&] {
    for (int i = 0; i < kBatch; ++i) w.bus->DispatchEvent(IntKey, i);
  });
}
BENCHMARK(BM_KeyedInt);

void BM_KeyedFloat(benchmark::State& state) {
  World w;
  w.bus->AddListener(FloatKey, &w.sink, &Sink::OnFloat);
  RunBatches(state, w.bus, [&] {
    for (int i = 0; i < kBatch; ++i) w.bus->DispatchEvent(FloatKey, 0.5f);
  });
}
BENCHMARK(BM_KeyedFloat);

// An object payload costs its one shared allocation.
void BM_KeyedArgs(benchmark::State& state) {
  World w;
  w.bus->AddListener(ArgsKey, &w.sink, &Sink::OnArgs);
  RunBatches(state, w.bus, [&] {
    for (int i = 0; i < kBatch; ++i)
      w.bus->DispatchEvent(ArgsKey, std::make_shared<CloseViewEventArgs>(UIRootLayer::Load, "LoadDialog", false));
  });
}
BENCHMARK(BM_KeyedArgs);

// A name made at run time: the bus keeps a copy of it with each event.
void BM_ByNameVoid(benchmark::State& state) {
  World w;
  const std::string name(VoidKey.Name());
  w.bus->AddListener(name, &w.sink, &Sink::OnAny);
  RunBatches(state, w.bus, [&] {
    for (int i = 0; i < kBatch; ++i) w.bus->DispatchEvent(name);
  });
}
BENCHMARK(BM_ByNameVoid);

}  // namespace

BENCHMARK_MAIN();
