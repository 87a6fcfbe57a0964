/*
 * Gathers pointers to the configuration's wizard rows whose type is above 4 and answers id lookups
 * with a linear walk over them.
 */
#include "data/DataSource/GameEnemyDataManager.h"

#include "data/DataConfig/DataManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

using Framework::DataConfig::CsvWizard;
using Framework::DataConfig::DataManager;

void GameEnemyDataManager::Init() {
  if (_mIsInitialize) return;
  const DataManager& dm = *DataManager::Instance();
  // Returns before the flag is set, so a later call still does the work; once it has run, the list
  // stays as it is.
  if (!dm.IsInit()) {
    Framework::Utilities::Logger::Error("GameEnemyDataManager: the configuration is not loaded; no enemy rows yet");
    return;
  }
  _enemyConfigModels.clear();
  for (const CsvWizard& row : dm.wizardList())
    if (row.type > 4) _enemyConfigModels.push_back(&row);
  _mIsInitialize = true;
}

const CsvWizard* GameEnemyDataManager::GetDataById(int wizardId) const {
  for (const CsvWizard* row : _enemyConfigModels)
    if (row->wizardId == wizardId) return row;
  return nullptr;
}

}  // namespace Game::Scripts::Game::Manager
