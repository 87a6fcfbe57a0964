// Whole battles played headless by the real game: start-up, "--battle" entry, loading, the story
// by its own countdown, the fight by automatic battle, the clear.
//   WholeLevel: a new player's first level from start-up to its clear; the figure is frames of
//     game per second of wall time (goal: 5,000 or more).
//   BattleFrame/N: one frame of a level holding N enemies (10, 30, 100, 300) fighting the lead,
//     with effects, damage numbers and life bars (goals at 30: 60 µs or less; at 100: 200 µs; at
//     300: 0.8 ms; no allocation in any frame, the autosave's included). The level is the first
//     one with its enemies raised to N in one batch, made tough enough that nobody dies while it
//     is measured; the lead's life is raised too as soon as it stands in the level (at its own
//     life it falls while the crowd comes, and a fallen lead leaves a battle with no hits at all
//     to measure). `allocating_frames_per_1000` tells a steady trickle from a rare burst.
//   BattleFrameDying/N: the same crowd, but the enemies fall to the lead's blows and come back in
//     waves (a fifth of the crowd at a time whenever that many have fallen), so the frames carry
//     deaths, dissolves, drops, goods flying in and the kill's slow motion (goal: 1.5 times the
//     steady frame or less). `kills_per_second` is of game time; `live_enemies_mean` and
//     `live_enemies_min` show the crowd held near N (a wave short of it at the least, less what the
//     one-a-frame spawn has not placed yet).
//   BattleFrameAutoSave/N: the steady crowd, every frame carrying the 10-second save with one small
//     change to hand over (a credit, as a pick-up makes) (goal: 1.2 times the steady frame or less).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "actors/Manager/GameSceneLeadDataManager.h"
#include "app/Launch/BattleEntry.h"
#include "app/Launch/Startup.h"
#include "battle/Manager/GameSceneManager.h"
#include "bench/AllocationCounter.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/UnitEntityManger.h"
#include "data/Entity/PlayerEntity.h"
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

int Wave(int crowd) { return std::max(1, crowd / 5); }

// The shipped assets with the first level holding `crowd` enemies that barely hurt; made once per
// crowd and kind in each run of the program. Tough: one batch of all, released at once, that
// nobody kills. Dying: enemies of five times their life in waves: the whole crowd first, then
// batches of a wave, enough for any measurement. The level's own rule (the next batch at every
// fall that leaves `birthType[0]` or fewer alive) queues a whole batch per fall once the crowd is
// below that mark, so the crowd would swell or sink with the kill rate: the rule is set never to
// fire, and the benchmark releases the batches itself (KeepCrowd).
std::string CrowdedAssets(int crowd, bool dying) {
  static std::vector<std::string> made;
  const std::string name = "level_bench_assets_" + std::to_string(::getpid()) + "_" + std::to_string(crowd) +
                           (dying ? "_dying" : "");
  const fs::path to = fs::temp_directory_path() / name;
  if (std::find(made.begin(), made.end(), name) != made.end()) return to.string();
  fs::remove_all(to);
  fs::copy(GAME_ASSET_DIR, to, fs::copy_options::recursive);
  std::ifstream in(to / "Csv" / "csv.json");
  nlohmann::json config = nlohmann::json::parse(in);
  int enemy = 0;
  for (auto& row : config["towerList"])
    if (row["towerId"] == kFirstLevel) {
      enemy = row["mosterList"][0];
      if (dying) {
        const int wave = Wave(crowd);
        const int waves = 6000 / wave + 40;
        std::vector<int> batches(static_cast<size_t>(waves), wave);
        batches[0] = crowd;
        row["mosterList"] = {enemy, crowd + wave * (waves - 1)};
        row["batchList"] = batches;
        row["birthType"] = {-1, 1};  // a spawn every frame
      } else {
        row["mosterList"] = {enemy, crowd};
        row["batchList"] = {crowd};
        row["birthType"] = {crowd, 50};
      }
    }
  for (auto& row : config["wizardList"])
    if (row["wizardId"] == enemy) {
      row["hpTop"] = dying ? row["hpTop"].get<int>() * 5 : 1000000000;
      row["attackPhys"] = 1;
    }
  std::ofstream(to / "Csv" / "csv.json") << config.dump();
  if (made.empty())
    std::atexit([] {
      std::error_code ec;
      for (const std::string& dir : made) fs::remove_all(fs::temp_directory_path() / dir, ec);
    });
  made.push_back(name);
  return to.string();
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

// Releases the next batch of a dying crowd once a wave has fallen: the enemies released and not
// fallen (standing, still rising at their birth, or queued to spawn) stay within a wave of the
// crowd and never pass it.
void KeepCrowd(int crowd) {
  auto* enemies = GameSceneEnemyDataManager::Instance();
  if (!enemies) return;
  const auto unfallen = [&] {
    const int batches = enemies->CurrentBatchValue();
    const int released = batches > 0 ? crowd + (batches - 1) * Wave(crowd) : 0;
    return released - enemies->DeadedCount();
  };
  while (unfallen() <= crowd - Wave(crowd)) {
    const int batch = enemies->CurrentBatchValue();
    enemies->GenerateEnemy();
    if (enemies->CurrentBatchValue() == batch) break;  // the batches are spent
  }
}

// Makes the next frame carry the 10-second save, with one small change for it to hand over.
void DueAutoSave() {
  auto* saver = Framework::DataSource::UnitEntityManger::Instance();
  ++Framework::DataSource::LobbyDS::Instance()->mainPlayer()->coinJade;
  saver->AutoSaveTick(Framework::DataSource::UnitEntityManger::kAutoSaveSeconds - saver->elapseTime() - 0.001f);
}

// Plays a crowded level up to its fight and measures frames of it.
void CrowdFrames(benchmark::State& state, bool dying, bool autosave = false) {
  const int crowd = static_cast<int>(state.range(0));
  GameRun game(CrowdedAssets(crowd, dying));
  // The story ends by its countdown, then the batch spawns one enemy every 50 ms; let them come
  // at the lead and settle into fighting. A dying crowd never stands full: most of it will do.
  const int standing = dying ? crowd * 4 / 5 : crowd;
  // The lead is made tough as soon as it stands: a large crowd would bring it down before the
  // last of it has come.
  bool tough = false;
  for (int n = 0; n < kMaxFrames && (!tough || game.LiveEnemies() < standing); ++n) {
    game.engine->Frame();
    if (dying && tough) KeepCrowd(crowd);
    if (!tough && game.LiveEnemies() > 0) tough = game.MakeLeadTough();
  }
  if (!tough) {
    state.SkipWithError("the level has no lead");
    return;
  }
  if (game.LiveEnemies() < standing) {
    const std::string what = "the crowd did not spawn: " + std::to_string(game.LiveEnemies()) + " of " + std::to_string(standing);
    state.SkipWithError(what.c_str());
    return;
  }
  // Long enough for the pools of numbers, bars and effects to reach what the crowd keeps in use.
  for (int n = 0; n < 1200; ++n) {
    game.engine->Frame();
    if (dying) KeepCrowd(crowd);
  }
  auto* enemies = GameSceneEnemyDataManager::Instance();
  const int killedBefore = enemies ? enemies->DeadedCount() : 0;
  const double gameTimeBefore = game.engine->time().time;
  const uint64_t before = AllocationCount();
  uint64_t last = before, released = 0;  // released: what the benchmark's own releases allocate
  int64_t frames = 0, allocating = 0, live = 0;
  int liveMin = crowd;
  int64_t saves = 0;
  for (auto _ : state) {
    if (autosave) DueAutoSave();
    game.engine->Frame();
    if (autosave) saves += Framework::DataSource::UnitEntityManger::Instance()->elapseTime() == 0;
    ++frames;
    const uint64_t now = AllocationCount();
    allocating += now != last;
    last = now;
    if (dying) {
      const int standingNow = game.LiveEnemies();  // the crowd as the frame left it
      live += standingNow;
      liveMin = std::min(liveMin, standingNow);
      KeepCrowd(crowd);
      released += AllocationCount() - last;
      last = AllocationCount();
    }
  }
  state.counters["allocations_per_frame"] = AllocationsPer(before + released, static_cast<double>(frames));
  state.counters["allocating_frames_per_1000"] = frames > 0 ? 1000.0 * static_cast<double>(allocating) / static_cast<double>(frames) : 0.0;
  state.counters["live_enemies"] = game.LiveEnemies();
  if (autosave) state.counters["saves_per_frame"] = frames > 0 ? static_cast<double>(saves) / static_cast<double>(frames) : 0.0;
  if (dying) {
    const double gameTime = game.engine->time().time - gameTimeBefore;
    const int killed = (enemies ? enemies->DeadedCount() : 0) - killedBefore;
    state.counters["kills_per_second"] = gameTime > 0 ? killed / gameTime : 0.0;
    state.counters["live_enemies_mean"] = frames > 0 ? static_cast<double>(live) / static_cast<double>(frames) : 0.0;
    state.counters["live_enemies_min"] = liveMin;
    if (game.Cleared()) state.SkipWithError("the level ran out of enemies");
  }
  if (auto* leads = Game::Scripts::Game::Manager::GameSceneLeadDataManager::Instance())
    if (auto unit = leads->GetWizardEntity(); !unit || unit->HpNow() <= 0) state.SkipWithError("the lead fell");
}

void BattleFrame(benchmark::State& state) { CrowdFrames(state, false); }
BENCHMARK(BattleFrame)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BattleFrameDying(benchmark::State& state) { CrowdFrames(state, true); }
BENCHMARK(BattleFrameDying)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BattleFrameAutoSave(benchmark::State& state) { CrowdFrames(state, false, true); }
BENCHMARK(BattleFrameAutoSave)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
