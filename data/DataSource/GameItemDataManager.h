#pragma once
// The item rows (`itemId` above 0) looked up by id. The rows are the configuration's own, in
// table order.
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "framework/Common/SingletonManager.h"

namespace Game::Scripts::Game::Manager {

class GameItemDataManager : public Framework::Common::SingletonManager<GameItemDataManager> {
 public:
  // Fills the list anew on every call.
  void Init();

  // The first item row with that id; null when none.
  const Framework::DataConfig::CsvItem* GetItemByID(int itemId) const;
  const std::vector<const Framework::DataConfig::CsvItem*>& ItemRows() const { return _csvItems; }

 private:
  std::vector<const Framework::DataConfig::CsvItem*> _csvItems;
};

}  // namespace Game::Scripts::Game::Manager
