#pragma once
// How a level is entered: played, skipped, or swept without a battle.
namespace Game::Scripts::Define {

enum class EnterGameMode { Normal = 0, Skip = 1, MoppingUpOperation = 2 };

}  // namespace Game::Scripts::Define
