#pragma once
// The unlock rule that the lobby features share. A tuning row names a main-line tower (param1,
// 0 = none) and a player level (param2, 0 = none): with a tower, the feature opens once the
// player's main-line stage is past that tower's (chapter, then group); without one, once the
// player's level reaches param2. A closed feature leaves its lock text for the lobby's tip.
#include <string>

#include "data/DataConfig/CsvRows.h"

namespace Game::Scripts::Entity {

class UnlockTest {
 public:
  // `current` is the main-line row the player has reached (null: not known, so a stage rule
  // stays closed). A missing rule row is logged and keeps the feature closed.
  static bool Check(const std::string& ruleId, int playerLevel, const Framework::DataConfig::CsvTower* current,
                    std::string& lockText);
  // Check with the player's current stage and level.
  static bool CheckForPlayer(const std::string& ruleId, std::string& lockText);

  // The main-line row the player plays next, by the saved level progress; null when unknown.
  static const Framework::DataConfig::CsvTower* CurrentMainLine();
};

}  // namespace Game::Scripts::Entity
