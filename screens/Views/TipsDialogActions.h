#pragma once
// The handlers of the battle flow's confirm dialogs (TipsManager::ConfirmDelayCall and its
// siblings): leaving a battle with its rewards, going on with it, and continuing or dropping an
// unfinished group of levels. They need the player data and the battle's events, which the
// framework cannot see, so the screens' floor installs them for every screen that asks.
namespace engine {
class Engine;
}

namespace Game::Scripts::Game::UIViews {

void InstallTipsDialogActions(engine::Engine& engine);

}  // namespace Game::Scripts::Game::UIViews
