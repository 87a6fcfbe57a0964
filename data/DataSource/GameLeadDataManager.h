#pragma once
// The lead rows (unit rows of type 1 to 4: the four schools) looked up by id. The rows are the
// configuration's own, in table order.
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "framework/Common/SingletonManager.h"

namespace Game::Scripts::Game::Manager {

class GameLeadDataManager : public Framework::Common::SingletonManager<GameLeadDataManager> {
 public:
  // Fills the list anew on every call.
  void Init();
  bool IsInitialize() const { return _mIsInitialize; }

  // The first lead row with that id; null when none.
  const Framework::DataConfig::CsvWizard* GetDataById(int wizardId) const;
  const std::vector<const Framework::DataConfig::CsvWizard*>& LeadRows() const { return _leadConfigModels; }

 private:
  std::vector<const Framework::DataConfig::CsvWizard*> _leadConfigModels;
  bool _mIsInitialize = false;
};

}  // namespace Game::Scripts::Game::Manager
