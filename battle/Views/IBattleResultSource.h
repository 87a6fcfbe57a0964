#pragma once
// What the battle's result screens (victory, defeat, pause) read of the battle coordinator (module
// 1 of the application root): the level row it stored for the result, the goods picked up in the
// level and the time the battle has run. The coordinator implements it; a screen that finds no
// such module logs it and lists nothing.
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "framework/Module/ModuleRegistry.h"

namespace Game::Scripts::Game::UIViews {

class IBattleResultSource {
 public:
  virtual ~IBattleResultSource() = default;
  // The level row stored before a result screen is shown (m_csvTower); null when none is stored
  // (the coordinator clears it when the lead dies).
  virtual const Framework::DataConfig::CsvTower* GetResultTower() const = 0;
  // The goods picked up since the level started, or since the first level of its group when the
  // level was reached through the group's portal (m_itemList), in pickup order.
  virtual const std::vector<const Framework::DataConfig::CsvItem*>& GetPickedItems() const = 0;
  // Seconds of battle time used so far.
  virtual float GetGameUseTime() const = 0;
};

// The live coordinator of the current engine; null when module 1 is missing or is no source.
inline const IBattleResultSource* FindBattleResultSource() {
  auto* modules = Framework::IInterface::ModuleRegistry::Current();
  return modules ? modules->GetModule<IBattleResultSource>(Framework::IInterface::ModuleRegistry::kGameModuleId)
                 : nullptr;
}

}  // namespace Game::Scripts::Game::UIViews
