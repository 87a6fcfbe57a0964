/*
 * Adds one step to the lobby start-up stage that hides the lobby's bars and places one of three
 * prototype scenes. The step names its predecessor by title, so that title must stay the same
 * where the step is added. Only the map scene gets a follow-up event, sent once the scene stands.
 */
#include "app/Launch/PrototypeEntry.h"

#include <string>

#include "app/Launch/BattleEntry.h"
#include "engine/core/Engine.h"
#include "engine/template/Template.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"
#include "prototype/Events.h"

namespace Framework {

void InstallPrototypeEntry(engine::Engine& engine, const std::string& what) {
  // After the lobby's own steps, as a battle from the command line would start.
  Common::StartupSequence::Of(engine).Add(Common::StartupStage::LobbyStart, "prototype map from the command line",
                                          {.after = {"player snapshot in 5 s"}}, [&engine, what] {
    auto* bus = Manager::EventManager::Instance();
    if (!bus) return;
    bus->DispatchEvent(Events::Main_HideTopAndBottom);
    HideLateBars(engine);
    const char* scene = what == "runner" ? kPrototypeRunnerScene : what == "chain" ? kPrototypeChainScene : kPrototypeScene;
    auto made = engine::Templates::InstantiatePath(scene);
    if (!made.root) {
      Utilities::Logger::Error(std::string("--prototype: scene ") + scene + " not placed: " + made.error);
      return;
    }
    // Whatever is not one of the two words is parsed as a number: "12" enters tower 12.
    if (what != "runner" && what != "chain") bus->DispatchEvent(Events::EnterMapByTower, std::stoi(what));
  });
}

}  // namespace Framework
