/*
 * Decides whether a lobby feature is open and words the reason when it is not. CheckForPlayer
 * gathers the player's level and main-line row and hands them to Check, which tests the tower if
 * the rule names one, otherwise the level. No state is kept; lockText is written only where an
 * unmet tower or level closes the feature, so with other results the caller's old text stays.
 */
#include "data/Entity/UnlockTest.h"

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/Entity/PlayerEntity.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {

using Framework::DataConfig::DataManager;

bool UnlockTest::Check(const std::string& ruleId, int playerLevel, const Framework::DataConfig::CsvTower* current,
                       std::string& lockText) {
  const auto* rule = DataManager::Instance()->GetCoefById(ruleId);
  if (!rule) {
    Framework::Utilities::Logger::Error("Unlock rule \"" + ruleId + "\" is missing from the configuration");
    return false;
  }
  if (rule->param1 != 0) {
    const auto* tower = DataManager::Instance()->GetTowerById(rule->param1);
    if (!tower) {
      Framework::Utilities::Logger::Error("Unlock rule \"" + ruleId + "\" names tower " +
                                          std::to_string(rule->param1) + ", which does not exist");
      return false;
    }
    // The current row is the stage still to be played, so equality is not enough: for tower 2-5
    // the feature stays closed at 2-5 and opens at 2-6 or 3-1.
    if (current && (current->section > tower->section ||
                    (current->section == tower->section && current->groupTower > tower->groupTower))) {
      return true;
    }
    // Written into the text already held: the same lock text again allocates nothing.
    lockText.assign("通过主线关卡第");
    lockText += std::to_string(tower->section);
    lockText += "章-第";
    lockText += std::to_string(tower->groupTower);
    lockText += "关解锁";
    return false;
  }
  if (rule->param2 == 0) return false;
  if (playerLevel >= rule->param2) return true;
  lockText.assign("角色等级达到");
  lockText += std::to_string(rule->param2);
  lockText += "级解锁";
  return false;
}

bool UnlockTest::CheckForPlayer(const std::string& ruleId, std::string& lockText) {
  int level = 0;
  // Without a lobby or main player the level stays 0, so a positive param2 keeps a level rule
  // closed.
  if (auto* lobby = Framework::DataSource::LobbyDS::Existing(); lobby && lobby->mainPlayer()) {
    level = lobby->mainPlayer()->lvPlayer;
  }
  return Check(ruleId, level, CurrentMainLine(), lockText);
}

const Framework::DataConfig::CsvTower* UnlockTest::CurrentMainLine() {
  auto* levels = ::Game::Scripts::Game::Manager::GameLevelDataManager::Instance();
  if (levels->IsInitialize()) return levels->GetCurrentData();
  // Before the level progress is set up, the saved progress says the same.
  auto* settings = Framework::DataSource::SettingManager::Instance();
  // Tested first so that a missing save gives null instead of a lookup of tower 0.
  if (!settings->HasKey("local_save_game_level")) return nullptr;
  return DataManager::Instance()->GetTowerById(settings->GetInt("local_save_game_level", 0));
}

}  // namespace Game::Scripts::Entity
