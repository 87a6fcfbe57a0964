// The 10-second automatic save of the player's fourteen entities, on the shipped configuration:
// with nothing changed (no writes; each entity's fields compared with the copies kept of them),
// the same for the save at focus loss and quit (one serialisation per entity), the first one after the game
// loaded its saved entities (the same: the texts read count as written), and with every entity
// changed (all fourteen texts in one transaction). Then one player action's commit through the
// ledger (a credit and a stamp: one transaction). Arg 0: memory store, 1: SQLite file store.
// AutoSaveFrame: what the frame that carries the 10-second save pays for one changed entity (the
// serialisation and the hand-over; the commit runs on the store's writer and is waited for
// outside the timing), with the allocations that frame makes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "bench/AllocationCounter.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/UnitEntity.h"
#include "data/DataSource/UnitEntityManger.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"
#include "framework/Common/World.h"
#include "framework/Manager/EventManager.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::DataSource::UnitEntityManger;

// Counts what reaches the store.
class CountingStore : public engine::PreferenceStore {
 public:
  explicit CountingStore(std::unique_ptr<engine::PreferenceStore> inner) : inner_(std::move(inner)) {}
  bool SetString(const std::string& k, const std::string& v) override {
    ++writes;
    return inner_->SetString(k, v);
  }
  bool SetInt(const std::string& k, int32_t v) override { return inner_->SetInt(k, v); }
  bool SetFloat(const std::string& k, float v) override { return inner_->SetFloat(k, v); }
  std::string GetString(const std::string& k, const std::string& d) const override { return inner_->GetString(k, d); }
  int32_t GetInt(const std::string& k, int32_t d) const override { return inner_->GetInt(k, d); }
  float GetFloat(const std::string& k, float d) const override { return inner_->GetFloat(k, d); }
  bool HasKey(const std::string& k) const override { return inner_->HasKey(k); }
  bool DeleteKey(const std::string& k) override { return inner_->DeleteKey(k); }
  std::vector<std::string> Keys() const override { return inner_->Keys(); }
  bool Batch(const std::function<bool(engine::PreferenceStore&)>& fn) override {
    ++batches;
    return inner_->Batch([&](engine::PreferenceStore&) { return fn(*this); });
  }
  bool HandOver(const std::function<bool(engine::PreferenceStore&)>& fn) override {
    ++batches;
    return inner_->HandOver([&](engine::PreferenceStore&) { return fn(*this); });
  }
  void Drain() override { inner_->Drain(); }
  std::string ValueText(const std::string& k) const override { return inner_->ValueText(k); }

  long writes = 0;
  long batches = 0;

 private:
  std::unique_ptr<engine::PreferenceStore> inner_;
};

struct World {
  explicit World(bool sqlite) {
    std::ifstream in(std::string(GAME_ASSET_DIR) + "/Csv/csv.json");
    std::stringstream text;
    text << in.rdbuf();
    config = text.str();
    std::unique_ptr<engine::PreferenceStore> inner;
    if (sqlite) {
      dir = std::filesystem::temp_directory_path() / ("save_bench_" + std::to_string(getpid()));
      std::filesystem::remove_all(dir);
      std::string error;
      inner = engine::OpenSqlitePreferences((dir / "prefs.db").string(), error);
    }
    if (!inner) inner = engine::OpenMemoryPreferences();
    store = std::make_shared<CountingStore>(std::move(inner));
    Start();
    if (!ok) return;
    UnitEntityManger::Instance()->SaveAll();
    store->writes = 0;
    store->batches = 0;
  }
  ~World() {
    Stop();
    store.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // A new run of the game over the same store: configuration, then the player's entities.
  void Start() {
    Framework::DataConfig::DataManager::Reset();
    engine = std::make_unique<engine::Engine>();
    engine->Set<engine::PreferenceStore>(store);
    ok = Framework::DataConfig::DataManager::Instance()->Init(config);
    if (!ok) return;
    ds = LobbyDS::Instance();
    ds->InIt();
  }
  void Stop() {
    Framework::ResetWorld();
    engine.reset();
    Framework::DataConfig::DataManager::Reset();
  }

  std::string config;
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<CountingStore> store;
  std::filesystem::path dir;
  LobbyDS* ds = nullptr;
  bool ok = false;
};

void Report(benchmark::State& state, const World& w) {
  const double n = static_cast<double>(state.iterations());
  state.counters["writes/save"] = static_cast<double>(w.store->writes) / n;
  state.counters["transactions/save"] = static_cast<double>(w.store->batches) / n;
  state.counters["entities"] = static_cast<double>(UnitEntityManger::Instance()->Units().size());
}

void BM_AutoSaveNothingChanged(benchmark::State& state) {
  engine::LogCapture quiet;
  World w(state.range(0) != 0);
  if (!w.ok) {
    state.SkipWithError("configuration did not load");
    return;
  }
  auto* manager = UnitEntityManger::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(manager->SaveAll(UnitEntityManger::Commit::Behind));
  Report(state, w);
}
BENCHMARK(BM_AutoSaveNothingChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The save at focus loss and at quit with nothing changed: every entity printed and compared.
void BM_FullSaveNothingChanged(benchmark::State& state) {
  engine::LogCapture quiet;
  World w(state.range(0) != 0);
  if (!w.ok) {
    state.SkipWithError("configuration did not load");
    return;
  }
  auto* manager = UnitEntityManger::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(manager->SaveAll());
  Report(state, w);
}
BENCHMARK(BM_FullSaveNothingChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Each iteration restarts the game (not timed) and times its first automatic save.
void BM_AutoSaveFirstAfterLoad(benchmark::State& state) {
  engine::LogCapture quiet;
  World w(state.range(0) != 0);
  if (!w.ok) {
    state.SkipWithError("configuration did not load");
    return;
  }
  long writes = 0, batches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.Stop();
    w.Start();
    // The start itself writes what its loads changed (this run's start time); not counted.
    const long writesBefore = w.store->writes, batchesBefore = w.store->batches;
    state.ResumeTiming();
    benchmark::DoNotOptimize(UnitEntityManger::Instance()->SaveAll());
    writes += w.store->writes - writesBefore;
    batches += w.store->batches - batchesBefore;
  }
  w.store->writes = writes;
  w.store->batches = batches;
  Report(state, w);
}
BENCHMARK(BM_AutoSaveFirstAfterLoad)->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMicrosecond);

void BM_AutoSaveEverythingChanged(benchmark::State& state) {
  engine::LogCapture quiet;
  World w(state.range(0) != 0);
  if (!w.ok) {
    state.SkipWithError("configuration did not load");
    return;
  }
  auto* manager = UnitEntityManger::Instance();
  const auto units = manager->Units();
  for (auto _ : state) {
    for (auto* u : units) u->saveAuto = !u->saveAuto;  // a change in every entity's text
    benchmark::DoNotOptimize(manager->SaveAll());
  }
  Report(state, w);
}
BENCHMARK(BM_AutoSaveEverythingChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AutoSaveFrame(benchmark::State& state) {
  engine::LogCapture quiet;
  World w(state.range(0) != 0);
  if (!w.ok) {
    state.SkipWithError("configuration did not load");
    return;
  }
  auto* manager = UnitEntityManger::Instance();
  auto* player = w.ds->mainPlayer();
  uint64_t allocations = 0;
  for (auto _ : state) {
    ++player->coinJade;
    const uint64_t before = AllocationCount();
    manager->AutoSaveTick(UnitEntityManger::kAutoSaveSeconds + 1);
    allocations += AllocationCount() - before;
    state.PauseTiming();
    w.store->Drain();
    state.ResumeTiming();
  }
  Report(state, w);
  state.counters["allocations/save"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutoSaveFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A claim: one credit and one stamp in an action, committed with the player record at its end.
void BM_ActionCommit(benchmark::State& state) {
  engine::LogCapture quiet;
  World w(state.range(0) != 0);
  if (!w.ok) {
    state.SkipWithError("configuration did not load");
    return;
  }
  auto* bus = Framework::Manager::EventManager::Instance();
  int64_t moment = 0;
  for (auto _ : state) {
    {
      Framework::DataSource::Ledger::Action claim("bench claim");
      w.ds->mainPlayer()->AddCoinJade(1);
      Framework::DataSource::Ledger::Current()->Stamp("benchClaimedAt", ++moment);
    }
    bus->DrainQueue();  // the action's change event
  }
  Report(state, w);
}
BENCHMARK(BM_ActionCommit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
