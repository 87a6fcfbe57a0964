// The game executable: parses the command line, sets up the engine and its services, loads the
// start scene and runs the frame loop until the run ends as an application quit.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Census.h"
#include "app/CheckAssets.h"
#include "app/GameOptions.h"
#include "app/Launch/AutoPlayer.h"
#include "app/Launch/BattleEntry.h"
#include "app/Launch/PrototypeEntry.h"
#include "app/Launch/InputScript.h"
#include "app/Launch/ScriptPlayer.h"
#include "app/Launch/ScriptedPress.h"
#include "app/Launch/Startup.h"
#include "app/Launch/UnattendedRun.h"
#include "app/Launch/UsageStatisticsSetup.h"
#include "data/DataConfig/ConfigValidator.h"
#include "data/DataSource/DumpSave.h"
#include "data/DataSource/StoreDamage.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"
#include "engine/time/Time.h"
#include "battle/Events.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Manager/EventManager.h"

namespace {

int Fatal(const std::string& message) {
  std::fprintf(stderr, "game: %s\n", message.c_str());
  return 1;
}

// What lives in the engine, with what is kept on purpose counted apart (app/Census.h).
void WriteCensus(std::ostream& trace, engine::Engine& engine) {
  Framework::WriteCensusLine(trace, engine::Time::frameCount(), Framework::TakeCensus(engine));
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto parsed = ParseGameOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) {
    std::fprintf(stderr, "game: %s\n%s", error.c_str(), GameUsage());
    return 2;
  }
  const GameOptions& opts = *parsed;
  if (opts.help) {
    std::fputs(GameUsage(), stdout);
    return 0;
  }

  const std::string assetsDir = opts.assetsDir.empty() ? std::string(GAME_ASSET_DIR) : opts.assetsDir;
  if (opts.checkConfig) {
    const std::string file = opts.checkConfigFile.empty() ? assetsDir + "/Csv/csv.json" : opts.checkConfigFile;
    return Framework::DataConfig::RunCheckConfig(file, std::cout);
  }
  if (opts.checkAssets) return RunCheckAssets(opts.checkAssetsDir.empty() ? assetsDir : opts.checkAssetsDir, std::cout);

  // --script: read whole before anything starts, so a missing or malformed file is a bad
  // argument and no save is touched.
  std::vector<Framework::ScriptStep> scriptSteps;
  if (!opts.scriptPath.empty()) {
    auto steps = Framework::LoadInputScript(opts.scriptPath, error);
    if (!steps) {
      std::fprintf(stderr, "game: --script %s\n", error.c_str());
      return 2;
    }
    scriptSteps = std::move(*steps);
  }

  engine::EngineOptions eo;
  eo.seed = opts.seed;
  engine::Engine engine(eo);
  engine::WallClock& clock = engine.clock();
  if (!opts.now.empty()) {
    if (!clock.SetSimulatedLocal(opts.now)) {
      std::fprintf(stderr, "game: --now %s is outside what the clock can hold\n", opts.now.c_str());
      return 2;
    }
  }

  // The player's progress lives in the data folder. A store that cannot be read as one is kept
  // beside the new one and the player is told; one that cannot be opened for any other reason
  // stops the run rather than starting over. A dump moves nothing.
  const std::string dataDir = engine::DefaultDataDir(opts.dataDir);
  const std::string storePath = (std::filesystem::path(dataDir) / "prefs.sqlite").string();
  std::string storeError;
  std::shared_ptr<engine::PreferenceStore> prefs;
  if (opts.dumpSave) {
    prefs = engine::OpenSqlitePreferences(storePath, storeError);
  } else {
    auto opened = engine::OpenSqlitePreferencesKeepingDamage(storePath, Framework::DataSource::StoreDamage::AsideSuffix(engine));
    if (!opened.keptAs.empty()) Framework::DataSource::StoreDamage::Of(engine).StoreSetAside(opened.keptAs);
    prefs = std::move(opened.store);
    storeError = opened.error;
  }
  if (!prefs) return Fatal(storeError);
  engine.Set<engine::PreferenceStore>(prefs);
  if (opts.dumpSave) return Framework::DataSource::DumpSave(*prefs, std::cout);
  Framework::InstallUsageStatistics(engine, dataDir);

  if (!std::filesystem::is_directory(assetsDir)) return Fatal("asset folder not found: " + assetsDir);
  engine::InstallAssetStore(engine, assetsDir);

  // Headless, the wall clock follows the simulated frames too, so 600 frames are 10 s of everything.
  const bool headless = opts.headless || (!opts.window && !engine::platform::HasDisplay());
  // Headless with no length given (a first command on a machine without a display): the scripted
  // player plays one group and the run ends by itself with an account.
  const bool unattended = headless && opts.frames < 0 && opts.seconds < 0;

  Framework::InstallGame(engine);
  if (opts.battleLevel > 0) Framework::InstallBattleEntry(engine, opts.battleLevel, opts.battleSkip);
  if (!opts.prototype.empty()) Framework::InstallPrototypeEntry(engine, opts.prototype);
  std::unique_ptr<Framework::AutoPlayer> autoplay;
  if (opts.autoplay || unattended) autoplay = std::make_unique<Framework::AutoPlayer>(engine, opts.battleLevel <= 0);
  // A script takes the lobby's steps itself.
  if (autoplay && !opts.scriptPath.empty()) autoplay->LeaveLobbyToScript();
  std::unique_ptr<Framework::UnattendedRun> tour;
  if (unattended) tour = std::make_unique<Framework::UnattendedRun>(engine);
  std::unique_ptr<Framework::ScriptPlayer> script;
  if (!opts.scriptPath.empty()) script = std::make_unique<Framework::ScriptPlayer>(engine, std::move(scriptSteps));
  if (!opts.ads.empty()) Framework::Manager::AdvertisementManager::Instance()->SetServiceOptions(opts.ads);

  // --trace: one JSON object per delivered bus event.
  std::ofstream trace;
  int64_t censusFrame = -1;
  if (!opts.tracePath.empty()) {
    trace.open(opts.tracePath, std::ios::out | std::ios::trunc);
    if (!trace) return Fatal("cannot write the trace file " + opts.tracePath);
    // And a census of what lives just before each battle starts and one frame after each exit, so
    // a leak shows in any scripted run.
    Framework::Manager::EventManager::Instance()->SetDeliveryObserver([&](const Framework::Manager::EventBase& e) {
      const std::string_view name = e.EventName();
      if (name == Framework::Events::OnStartGame.Name()) WriteCensus(trace, engine);
      if (name == Framework::Events::OnExitGame.Name()) censusFrame = engine::Time::frameCount() + 1;
      trace << "{\"frame\":" << engine::Time::frameCount() << ",\"event\":" << nlohmann::json(e.EventName()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << ",\"payload\":" << e.PayloadJson() << "}\n";
    });
    // And one line per sound played.
    engine.GetOrAdd<engine::AudioSystem>(engine).SetPlayObserver([&trace](int64_t frame, const std::string& path) {
      trace << "{\"frame\":" << frame << ",\"sound\":"
            << nlohmann::json(path).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "}\n";
    });
  }

  if (!Framework::LoadStartScene()) return Fatal("the start scene could not be built (see the log)");

  engine::PlatformOptions po;
  po.window = opts.window;
  po.headlessForced = opts.headless;
  po.width = opts.width;
  po.height = opts.height;
  po.frames = opts.frames;
  po.seconds = opts.seconds;
  po.screenshotPath = opts.screenshotPath;
  po.screenshotFrame = opts.screenshotFrame;
  if (tour) {
    po.frames = tour->FrameLimit();
    // As for any run without a limit, the picture is the first second's end.
    if (po.screenshotFrame < 0) po.screenshotFrame = 59;
  }
  if (headless && !clock.simulated()) clock.SetSimulated(clock.NowUtcMs());

  // A start-up that stopped (configuration missing, broken or of the wrong shape) ends a limited
  // run at once; a window keeps the reason on the loading view until the player closes it. Either
  // way the run ends as a failure with the reason on one line.
  auto& startup = Framework::Common::StartupSequence::Of(engine);
  const bool limited = headless || opts.frames >= 0 || opts.seconds >= 0;
  int rc = engine::platform::Run(engine, po, [&] {
    if (limited && !startup.failure().empty()) engine.RequestQuit();
    for (const auto& press : opts.presses)
      if (press.frame == engine.time().frameCount) Framework::PressScenePath(engine, press.path);
    if (autoplay) autoplay->Frame();
    if (script) script->Frame();
    if (tour) tour->Frame();
    if (censusFrame >= 0 && engine::Time::frameCount() >= censusFrame) {
      WriteCensus(trace, engine);
      censusFrame = -1;
    }
  });
  const std::string failure = startup.failure();
  engine.Quit();
  if (rc == 0 && !failure.empty()) return Fatal("start-up stopped: " + failure);
  if (rc == 0 && script && script->failed()) {
    // The run ended as a quit (saved as usual); the step that found nothing is the reason.
    std::fprintf(stderr, "game: %s\n", script->failure().c_str());
    return 3;
  }
  if (rc == 0 && tour) {
    if (!tour->finished()) return Fatal(tour->Account());
    engine::Log::Info(tour->Account());
  }
  if (script && !script->done())
    std::fprintf(stderr, "game: the run ended before the script's line %d\n", script->pendingLine());
  return rc;
}
