#pragma once
// The enemy rows (unit rows of type 5 and up: enemies, bosses, elites, chests) looked up by id.
// The rows are the configuration's own, in table order.
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "framework/Common/SingletonManager.h"

namespace Game::Scripts::Game::Manager {

class GameEnemyDataManager : public Framework::Common::SingletonManager<GameEnemyDataManager> {
 public:
  // Fills the list once; later calls change nothing. Called before the configuration is loaded,
  // it logs an error and stays unfilled, so that a later call can still fill it.
  void Init();
  bool IsInitialize() const { return _mIsInitialize; }

  // The first enemy row with that id; null when none.
  const Framework::DataConfig::CsvWizard* GetDataById(int wizardId) const;
  const std::vector<const Framework::DataConfig::CsvWizard*>& EnemyRows() const { return _enemyConfigModels; }

 private:
  std::vector<const Framework::DataConfig::CsvWizard*> _enemyConfigModels;
  bool _mIsInitialize = false;
};

}  // namespace Game::Scripts::Game::Manager
