#pragma once
// A player who has finished the tutorial, for the runs whose subject is something else: a new
// player's first screen is the opening's comic, which covers the lobby and a named battle alike.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"
#include "framework/Common/StartupSequence.h"

namespace apptest {

// The step the tutorial ends at.
inline constexpr int kTutorialDone = 100;

// In one process: the start-up moves the new player's step past the tutorial before the opening
// and the pointer overlay look at it.
inline void PastTutorial(engine::Engine& engine) {
  using Framework::Common::StartupStage;
  Framework::Common::StartupSequence::Of(engine).Add(
      StartupStage::LobbyStart, "a player past the tutorial", {.after = {"tutorial finished by goals"}, .before = {"opening comic"}}, [] {
        auto* ds = Framework::DataSource::LobbyDS::Existing();
        if (auto* player = ds ? ds->mainPlayer() : nullptr) player->YinDaoNum = kTutorialDone;
      });
}

// The game binary: a first short run saves a new player, whose stored step is then moved past the
// tutorial. False when the run or the edit failed.
inline bool PastTutorial(const std::filesystem::path& dataDir) {
  const std::string cmd = std::string(GAME_BINARY) + " --headless --frames 90 --data-dir " + dataDir.string() + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::string error;
  auto store = engine::OpenSqlitePreferences((dataDir / "prefs.sqlite").string(), error);
  if (!store) return false;
  const std::string player = store->GetString("PlayerMain", "");
  if (player.empty()) return false;
  return store->SetString("PlayerMain", std::regex_replace(player, std::regex("\"YinDaoNum\":[0-9]+"),
                                                           "\"YinDaoNum\":" + std::to_string(kTutorialDone)));
}

}  // namespace apptest
