/*
 * Rebuilds a list of pointers to the wizard rows whose type is below 5 and answers id lookups from
 * it.
 */
#include "data/DataSource/GameLeadDataManager.h"

#include "data/DataConfig/DataManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

using Framework::DataConfig::CsvWizard;
using Framework::DataConfig::DataManager;

void GameLeadDataManager::Init() {
  const DataManager& dm = *DataManager::Instance();
  if (!dm.IsInit()) Framework::Utilities::Logger::Error("GameLeadDataManager: the configuration is not loaded");
  _leadConfigModels.clear();
  for (const CsvWizard& row : dm.wizardList())
    if (row.type < 5) _leadConfigModels.push_back(&row);
  // Follows the configuration's state: a call made too early leaves the flag false, and a later
  // call can set it.
  _mIsInitialize = dm.IsInit();
}

const CsvWizard* GameLeadDataManager::GetDataById(int wizardId) const {
  for (const CsvWizard* row : _leadConfigModels)
    if (row->wizardId == wizardId) return row;
  return nullptr;
}

}  // namespace Game::Scripts::Game::Manager
