// Whole battles played headless by the real game: start-up, "--battle" entry, loading, the story
// by its own countdown, the fight by automatic battle, the clear.
//   WholeLevel: a new player's first level from start-up to its clear; the figure is frames of
//     game per second of wall time (goal: 5,000 or more).
//   BattleFrame30: one frame of a level holding 30 enemies fighting the lead, with effects,
//     damage numbers and life bars (goal: 0.5 ms or less, and no allocation while no one spawns).
//     The level is the first one with its enemies raised to 30 in one batch, made tough enough
//     that nobody dies while it is measured; the lead's life is raised too once it stands in the
//     level (at its own life it falls within the warm-up, and a fallen lead leaves a battle with
//     no hits at all to measure). `allocating_frames_per_1000` tells a steady trickle from a rare
//     burst: the player data's autosave, every 10 s, serialises and writes the changed entities,
//     and is the one thing of the fight that still allocates.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>

#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "actors/Manager/GameSceneLeadDataManager.h"
#include "app/Launch/BattleEntry.h"
#include "app/Launch/Startup.h"
#include "battle/Manager/GameSceneManager.h"
#include "bench/AllocationCounter.h"
#include "data/Entity/WizardEntity.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Screen.h"

namespace {

namespace fs = std::filesystem;
using Game::Scripts::Game::Manager::GameSceneEnemyDataManager;

constexpr int kFirstLevel = 10111;
constexpr int kMaxFrames = 60 * 300;

// One run of the game in this process, as `game --headless --battle LEVEL` sets it up.
struct GameRun {
  std::unique_ptr<engine::Engine> engine;

  explicit GameRun(const std::string& assets) {
    engine::EngineOptions options;
    options.seed = 1;
    engine = std::make_unique<engine::Engine>(options);
    engine->clock().SetSimulated(engine->clock().NowUtcMs());
    engine->Set<engine::PreferenceStore>(std::shared_ptr<engine::PreferenceStore>(engine::OpenMemoryPreferences()));
    engine::InstallAssetStore(*engine, assets);
    engine::Screen::SetSize(*engine, 720, 1280);
    Framework::InstallGame(*engine);
    Framework::InstallBattleEntry(*engine, kFirstLevel, false);
    Framework::LoadStartScene();
    engine::Log::SetVerbose(false);
  }
  ~GameRun() { engine->Quit(); }

  // The clear signal has gone out ("OnPickupJackRewardComplete").
  bool Cleared() const {
    auto* scene = Game::Scripts::Game::Manager::GameSceneManager::Instance();
    return scene && scene->ClearSignalled();
  }
  // Raises the lead's life so far that the crowd's blows never bring it down.
  bool MakeLeadTough() const {
    auto* leads = Game::Scripts::Game::Manager::GameSceneLeadDataManager::Instance();
    auto unit = leads ? leads->GetWizardEntity() : nullptr;
    if (!unit) return false;
    unit->hpTop = 9000000;  // its bar's text (7 digits each side) still fits a short string
    unit->ResetHpValue();
    return true;
  }
  int LiveEnemies() const {
    auto* enemies = GameSceneEnemyDataManager::Instance();
    return enemies ? enemies->GetEnemyLiveList() : 0;
  }
};

// The shipped assets with the first level holding 30 tough enemies that barely hurt, in one
// batch released at once; made once per run of the program.
const std::string& CrowdedAssets() {
  static const std::string dir = [] {
    const fs::path to = fs::temp_directory_path() / ("level_bench_assets_" + std::to_string(::getpid()));
    fs::remove_all(to);
    fs::copy(GAME_ASSET_DIR, to, fs::copy_options::recursive);
    std::ifstream in(to / "Csv" / "csv.json");
    nlohmann::json config = nlohmann::json::parse(in);
    int enemy = 0;
    for (auto& row : config["towerList"])
      if (row["towerId"] == kFirstLevel) {
        enemy = row["mosterList"][0];
        row["mosterList"] = {enemy, 30};
        row["batchList"] = {30};
        row["birthType"] = {30, 50};
      }
    for (auto& row : config["wizardList"])
      if (row["wizardId"] == enemy) {
        row["hpTop"] = 1000000000;
        row["attackPhys"] = 1;
      }
    std::ofstream(to / "Csv" / "csv.json") << config.dump();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("level_bench_assets_" + std::to_string(::getpid())), ec);
    });
    return to.string();
  }();
  return dir;
}

void WholeLevel(benchmark::State& state) {
  int64_t frames = 0;
  for (auto _ : state) {
    GameRun game(GAME_ASSET_DIR);
    int n = 0;
    while (!game.Cleared() && n < kMaxFrames) {
      game.engine->Frame();
      ++n;
    }
    if (!game.Cleared()) state.SkipWithError("the level was not cleared");
    frames += n;
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(WholeLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BattleFrame30(benchmark::State& state) {
  GameRun game(CrowdedAssets());
  // The story ends by its countdown, then the batch spawns one enemy every 50 ms; let them come
  // at the lead and settle into fighting.
  for (int n = 0; n < kMaxFrames && game.LiveEnemies() < 30; ++n) game.engine->Frame();
  if (game.LiveEnemies() < 30) {
    state.SkipWithError("the 30 enemies did not all spawn");
    return;
  }
  if (!game.MakeLeadTough()) {
    state.SkipWithError("the level has no lead");
    return;
  }
  // Long enough for the pools of numbers, bars and effects to reach what the crowd keeps in use.
  for (int n = 0; n < 1200; ++n) game.engine->Frame();
  const uint64_t before = AllocationCount();
  uint64_t last = before;
  int64_t frames = 0, allocating = 0;
  for (auto _ : state) {
    game.engine->Frame();
    ++frames;
    const uint64_t now = AllocationCount();
    allocating += now != last;
    last = now;
  }
  state.counters["allocations_per_frame"] = AllocationsPer(before, static_cast<double>(frames));
  state.counters["allocating_frames_per_1000"] = frames > 0 ? 1000.0 * static_cast<double>(allocating) / static_cast<double>(frames) : 0.0;
  state.counters["live_enemies"] = game.LiveEnemies();
  if (auto* leads = Game::Scripts::Game::Manager::GameSceneLeadDataManager::Instance())
    if (auto unit = leads->GetWizardEntity(); !unit || unit->HpNow() <= 0) state.SkipWithError("the lead fell");
}
BENCHMARK(BattleFrame30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
