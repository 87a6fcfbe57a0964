#pragma once
// The handlers of the battle flow's confirm dialogs (TipsManager::ConfirmDelayCall and its
// siblings): leaving a battle with its rewards, going on with it, and continuing or dropping an
// unfinished group of levels. They need the player data, the battle's events and the lobby's
// return, so the lobby installs them.
namespace engine {
class Engine;
}

namespace Game::Scripts::Game::UIViews {

void InstallTipsDialogActions(engine::Engine& engine);

}  // namespace Game::Scripts::Game::UIViews
