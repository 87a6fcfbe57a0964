#include "app/Launch/Startup.h"

#include "app/Launch/Launcher.h"
#include "app/Launch/UIRoot.h"
#include "actors/Install.h"
#include "app/Manager/ClientGlobalManager.h"
#include "battle/Install.h"
#include "data/Install.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/template/Template.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Install.h"
#include "framework/Utilities/Logger.h"
#include "lobby/Install.h"

namespace Framework {

void InstallGame(engine::Engine& engine) {
  // From the bottom layer up; each library adds its own components, modules and steps.
  InstallFramework(engine);
  DataSource::InstallData(engine);
  Game::Scripts::Game::Manager::InstallBattle(engine);
  Game::Scripts::Game::InstallActors(engine);
  Game::Scripts::Game::UIViews::InstallLobby(engine);

  auto& registry = engine::ComponentRegistry::Of(engine);
  registry.Register<Launcher>("Launcher");
  registry.Register<UIRoot>("UIRoot");
  Common::StartupSequence::Of(engine).Add(Common::StartupStage::LobbyStart, 50, "offline settlement and idle timer", [] {
    // The first use creates the application root, which makes and activates the modules.
    if (auto* app = Manager::ClientGlobalManager::Instance()) app->ShowCountDownTimer();
  });
  // Steps 9 and 10, the usage statistics (AppSettings' ids, channel "test", version "v1.0",
  // AppSettings::StatisticsAppKeyFor(device model), then the profile sign-in) and UIRoot::SaveInfo
  // 5 s later, join here with the statistics wrapper.
}

bool LoadStartScene(const std::string& path) {
  auto* store = engine::AssetStore::Current();
  if (!store) {
    Utilities::Logger::Error("start scene " + path + ": no asset store");
    return false;
  }
  auto tmpl = store->Load<engine::TemplateAsset>(path);
  if (!tmpl || !tmpl->doc) {
    Utilities::Logger::Error("start scene " + path + " not found");
    return false;
  }
  auto made = engine::Templates::Instantiate(tmpl->doc, path);
  return made.root != nullptr;
}

}  // namespace Framework
