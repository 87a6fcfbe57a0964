/*
 * Works out which room ends a tomb run and lets that end be taken once. Begin fixes the last room
 * from the floor chosen earlier, IsLastRoom compares rooms with it, and End answers true once per
 * Begin.
 */
#include "battle/Manager/TombRun.h"

#include <string>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "engine/core/Engine.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

using Framework::Utilities::Logger;

TombRun& TombRun::Of(engine::Engine& engine) { return engine.GetOrAdd<TombRun>(); }

TombRun* TombRun::Current() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? &Of(*eng) : nullptr;
}

void TombRun::Begin(const Framework::DataConfig::CsvTower& first) {
  ended_ = false;
  // Stands as the answer when there is no level data. The row is only pointed to, so it must
  // outlive the run.
  last_ = &first;
  auto* levels = GameLevelDataManager::Instance();
  if (!levels) return;
  // The group's rows in table order, from the first room on.
  bool after = false;
  const Framework::DataConfig::CsvTower* groupLast = &first;
  const Framework::DataConfig::CsvTower* chosen = nullptr;
  for (const auto* row : levels->GetDataListByGroupId(first.groupTower)) {
    if (row->towerId == first.towerId) after = true;
    // With rooms 101 to 104 of one type and 102 as the first, choosing 103 makes 103 the last
    // room. Choosing 101 finds nothing, since it lies before the start, so the run goes on to 104
    // with a warning.
    if (!after || row->towerType != first.towerType) continue;
    groupLast = row;
    if (row->towerId == selected_) chosen = row;
  }
  if (selected_ > 0 && !chosen)
    Logger::Warning("古墓所选层不在本组内=>" + std::to_string(selected_) + ", 走完整组");
  last_ = chosen ? chosen : groupLast;
}

void TombRun::Clear() {
  last_ = nullptr;
  ended_ = false;
}

bool TombRun::IsLastRoom(int towerId) const { return last_ && last_->towerId == towerId; }

bool TombRun::End() {
  if (ended_ || !last_) return false;
  ended_ = true;
  return true;
}

}  // namespace Game::Scripts::Game::Manager
