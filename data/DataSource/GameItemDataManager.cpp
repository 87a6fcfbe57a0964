/*
 * Rebuilds a list of pointers to the item rows with a positive id and searches it linearly, so the
 * configuration's rows must outlive the list.
 */
#include "data/DataSource/GameItemDataManager.h"

#include "data/DataConfig/DataManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

using Framework::DataConfig::CsvItem;
using Framework::DataConfig::DataManager;

void GameItemDataManager::Init() {
  const DataManager& dm = *DataManager::Instance();
  // Logged without returning: the list is still rebuilt from whatever the table holds.
  if (!dm.IsInit()) Framework::Utilities::Logger::Error("GameItemDataManager: the configuration is not loaded");
  _csvItems.clear();
  for (const CsvItem& row : dm.itemList())
    if (row.itemId > 0) _csvItems.push_back(&row);
}

const CsvItem* GameItemDataManager::GetItemByID(int itemId) const {
  for (const CsvItem* row : _csvItems)
    if (row->itemId == itemId) return row;
  return nullptr;
}

}  // namespace Game::Scripts::Game::Manager
