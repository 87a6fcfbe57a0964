#include "app/CheckAssets.h"

#include <filesystem>

#include "actors/Install.h"
#include "battle/Check/AssetChecker.h"
#include "battle/Install.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/Common/World.h"
#include "framework/Install.h"

int RunCheckAssets(const std::string& assetsDir, std::ostream& out) {
  if (!std::filesystem::is_directory(assetsDir)) {
    out << assetsDir << ": asset folder not found\n";
    return 2;
  }
  std::vector<std::string> problems;
  {
    engine::Engine engine;
    engine::InstallAssetStore(engine, assetsDir);
    Framework::InstallFramework(engine);
    Game::Scripts::Game::Manager::InstallBattle(engine);
    // The battle's life bars and damage numbers carry the actors' view components.
    Game::Scripts::Game::InstallActors(engine);
    problems = Game::Scripts::Game::Check::CheckBattleAssets(engine);
    Framework::ResetWorld();
  }
  for (const std::string& p : problems) out << p << "\n";
  if (problems.empty()) {
    out << assetsDir << ": battle assets are clean\n";
    return 0;
  }
  out << assetsDir << ": " << problems.size() << " problem(s)\n";
  return 1;
}
