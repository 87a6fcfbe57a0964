/*
 * Assembles the game inside the engine and builds its first scene. InstallGame lets each library
 * install itself, registers the two launch components and adds steps to the LobbyStart stage.
 * Those steps do not run here: UIRoot runs the stage when the configuration is complete. Their
 * order comes from the titles in the after and before lists, so a title works as a key and must
 * match wherever it is named.
 */
#include "app/Launch/Startup.h"

#include "app/Launch/Launcher.h"
#include "app/Launch/UIRoot.h"
#include "actors/Install.h"
#include "app/Manager/ClientGlobalManager.h"
#include "battle/Install.h"
#include "character/Install.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Install.h"
#include "economy/Install.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/services/UsageStatistics.h"
#include "engine/core/Engine.h"
#include "engine/template/Template.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Install.h"
#include "framework/Manager/AppSettings.h"
#include "framework/Manager/GameStatisticsManager.h"
#include "framework/Utilities/Logger.h"
#include "lobby/Install.h"
#include "prototype/Install.h"
#include "screens/Install.h"

namespace Framework {

void InstallGame(engine::Engine& engine) {
  // From the bottom layer up; each library adds its own components, modules and steps.
  InstallFramework(engine);
  DataSource::InstallData(engine);
  Game::Scripts::Game::Manager::InstallBattle(engine);
  Game::Scripts::Game::InstallActors(engine);
  Game::Scripts::Game::UIViews::InstallScreens(engine);
  Game::Scripts::Game::UIViews::InstallLobby(engine);
  Game::Scripts::Economy::InstallEconomy(engine);
  Game::Scripts::Game::UIViews::InstallCharacter(engine);
  Game::Scripts::Wizard::InstallPrototype(engine);

  auto& registry = engine::ComponentRegistry::Of(engine);
  // The start scene holds a launcher and a view root, so both classes have to be known before
  // LoadStartScene instantiates it.
  registry.Register<Launcher>("Launcher");
  registry.Register<UIRoot>("UIRoot");
  // After the lobby's overlays. The application root makes the modules, which hear the feature
  // unlocks and hold the combat-power baseline.
  Common::StartupSequence::Of(engine).Add(Common::StartupStage::LobbyStart, "offline settlement and idle timer",
                                          {.after = {"tutorial overlay"},
                                           .before = {"feature unlocks", "combat-power baseline"}},
                                          [] {
    // The first use creates the application root, which makes and activates the modules.
    if (auto* app = Manager::ClientGlobalManager::Instance()) app->ShowCountDownTimer();
  });
  // The usage statistics start only now, with the player's data loaded.
  Common::StartupSequence::Of(engine).Add(Common::StartupStage::LobbyStart, "usage statistics",
                                          {.after = {"player id into the statistics snapshots"}}, [&engine] {
    auto* ds = DataSource::LobbyDS::Existing();
    auto* player = ds ? ds->mainPlayer() : nullptr;
    // Without a player the step logs and returns before any statistics call, since user, level and
    // sign-in are all read from the player.
    if (!player) {
      Utilities::Logger::Error("usage statistics not started: no player data");
      return;
    }
    auto* settings = Manager::AppSettings::Instance();
    // Loaded first, because the application id, the channel, the version and the key below all
    // come from these settings.
    settings->Load();
    using Manager::GameStatisticsManager;
    GameStatisticsManager::InitEventAnalytics(settings->eventAnalyticsAppId, settings->statisticsChannel,
                                              settings->eventAnalyticsVersion);
    GameStatisticsManager::SetEventAnalyticsUser(player->playerId);
    GameStatisticsManager::SetEventAnalyticsLevel(player->lvPlayer);
    auto* stats = GameStatisticsManager::Instance();
    const std::string& model = engine.GetOrAdd<engine::UsageStatistics>().device().model;
    // The application key is chosen by the device model, which is why the model is read from the
    // engine's statistics service beforehand.
    stats->Init(settings->StatisticsAppKeyFor(model), settings->statisticsChannel);
    stats->ProfileSignIn(player->playerId);
  });
  // The prototype entry lists this title in its own after list, so renaming it here means renaming
  // it there.
  Common::StartupSequence::Of(engine).Add(Common::StartupStage::LobbyStart, "player snapshot in 5 s",
                                          {.after = {"usage statistics"}}, [] {
    // The step only schedules the snapshot and returns at once; later steps do not wait the five
    // seconds. Without a view root nothing is scheduled.
    if (UIRoot* root = UIRoot::Instance()) root->Invoke([root] { root->SaveInfo(); }, 5.0f);
  });
}

bool LoadStartScene(const std::string& path) {
  auto* store = engine::AssetStore::Current();
  if (!store) {
    Utilities::Logger::Error("start scene " + path + ": no asset store");
    return false;
  }
  auto tmpl = store->Load<engine::TemplateAsset>(path);
  // Covers both a path the store cannot load and an asset that came without a document.
  if (!tmpl || !tmpl->doc) {
    Utilities::Logger::Error("start scene " + path + " not found");
    return false;
  }
  auto made = engine::Templates::Instantiate(tmpl->doc, path);
  return made.root != nullptr;
}

}  // namespace Framework
