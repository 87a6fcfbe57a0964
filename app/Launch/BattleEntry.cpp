#include "app/Launch/BattleEntry.h"

#include <string>

#include "battle/Define/EnterGameMode.h"
#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Framework {

void InstallBattleEntry(engine::Engine& engine, int levelId, bool skip) {
  // Last of the lobby start-up, so the level opens over a lobby that is fully set up.
  Common::StartupSequence::Of(engine).Add(Common::StartupStage::LobbyStart, 1000, "battle from the command line",
                                          [levelId, skip] {
    auto* bus = Manager::EventManager::Instance();
    auto* ds = DataSource::LobbyDS::Existing();
    auto* player = ds ? ds->mainPlayer() : nullptr;
    if (!bus || !player) {
      Utilities::Logger::Error("--battle " + std::to_string(levelId) + ": no player data, the battle is not started");
      return;
    }
    using Game::Scripts::Define::EnterGameMode;
    bus->DispatchEvent(Events::Player_RemoveModule);
    player->wizardEntity.ResetHpValue();
    bus->DispatchEvent(Events::Main_HideTopAndBottom);
    bus->DispatchEvent(Events::OnStartGame, Game::Scripts::Game::EventArgs::StartGameEventArgs(
                                                skip ? EnterGameMode::Skip : EnterGameMode::Normal, levelId));
  });
}

}  // namespace Framework
