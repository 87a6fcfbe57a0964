#pragma once
// Starting a battle from the command line: once the lobby start-up has run, the level starts as
// the lobby's level screens start one (the lobby's model goes, the lead's life is restored, the
// top and bottom bars hide, then "OnStartGame").
namespace engine {
class Engine;
}

namespace Framework {

void InstallBattleEntry(engine::Engine& engine, int levelId, bool skip);
// Hides the lobby's bars that load after the command line's entry has hidden the others.
void HideLateBars(engine::Engine& engine);

}  // namespace Framework
