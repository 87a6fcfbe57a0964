/*
 * Keeps pointers to the level rows with a positive id and moves the player's progress through
 * them. Init restores the level, the group and the per-type values from the preference store,
 * writes starting values for those that are missing, and then subscribes to the reset event. The
 * progress setters change the member and the stored value together, so reading the current level
 * needs no store access. Lookups walk the list in table order, so where several rows match, a
 * single-row lookup gives the first.
 */
#include "data/DataSource/GameLevelDataManager.h"

#include <algorithm>
#include <optional>
#include <set>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/SettingManager.h"
#include "data/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

using Framework::DataSource::SettingManager;
using Framework::Utilities::Logger;
using Scripts::Define::LevelKind;

namespace {
// A row whose levels the player's progress walks through.
bool MovesProgress(const CsvTower& row) { return LevelKind::Of(row).Progress() == Scripts::Define::ProgressMove::AlongGroup; }
}  // namespace

void GameLevelDataManager::Init() {
  _levelConfigModels.clear();
  for (const CsvTower& row : Framework::DataConfig::DataManager::Instance()->towerList())
    if (row.towerId > 0) _levelConfigModels.push_back(&row);

  SettingManager* settings = SettingManager::Instance();
  if (_levelConfigModels.empty()) {
    Logger::Error("GameLevelDataManager: the configuration has no level rows; level progress is unavailable");
  } else {
    // What a first start or a repair writes lands in one transaction; a returning player's start
    // writes nothing.
    std::optional<Framework::DataSource::Ledger::Action> restore;
    // Opens the action at the first write; the optional stays empty if nothing has to be written,
    // and otherwise the action closes at the end of this block.
    auto writing = [&restore] {
      if (!restore) restore.emplace("level progress");
    };
    const CsvTower* first = _levelConfigModels.front();
    if (settings->HasKey(kLevelGroupKey)) {
      _mCurrentLevelGroupValue = settings->GetInt(kLevelGroupKey, 0);
    } else {
      writing();
      SetCurrentLevelGroupValue(first->groupTower);
    }
    if (settings->HasKey(kLevelKey)) {
      _mCurrentLevelValue = settings->GetInt(kLevelKey, 0);
    } else {
      writing();
      SetCurrentLevelValue(first->towerId);
    }
    // A save from an older configuration may name a level that is gone; without this every
    // lookup of the progress would answer nothing for the rest of the game.
    if (!GetDataById(_mCurrentLevelValue)) {
      Logger::Error("GameLevelDataManager: saved level " + std::to_string(_mCurrentLevelValue) +
                    " is not in the configuration; starting again at level " + std::to_string(first->towerId));
      // Level and group are both replaced, so that the pair describes the same row again.
      writing();
      SetCurrentLevelValue(first->towerId);
      SetCurrentLevelGroupValue(first->groupTower);
    }

    // Types 2 to 5 keep one value each, type 3 for example under
    // "local_save_game_tower_type_level3". A type with nothing stored starts at its first row in
    // the table; if it has no row either, it is skipped and nothing is written for it.
    for (int type = 2; type <= 5; ++type) {
      const std::string key = kTowerTypeLevelKey + std::to_string(type);
      if (settings->HasKey(key)) {
        _towerTypeLevels[type] = settings->GetInt(key, 0);
        continue;
      }
      auto it = std::find_if(_levelConfigModels.begin(), _levelConfigModels.end(),
                             [type](const CsvTower* r) { return r->towerType == type; });
      if (it == _levelConfigModels.end()) continue;
      writing();
      SetCurrentTowerTypeValue(type, (*it)->towerId);
    }
  }

  // The flag keeps a repeated Init from adding the listener twice. If there is no event bus yet it
  // stays false, and the next Init tries again.
  if (!_listening) {
    if (auto* bus = Framework::Manager::EventManager::Instance()) {
      bus->AddListener(Framework::Events::ResetTowerLevel, this, &GameLevelDataManager::ResetTowerLevel);
      _listening = true;
    }
  }
  m_isInitialize = true;
}

void GameLevelDataManager::SetCurrentLevelValue(int id) {
  _mCurrentLevelValue = id;
  SettingManager::Instance()->SetInt(kLevelKey, id);
}

void GameLevelDataManager::SetCurrentLevelGroupValue(int group) {
  _mCurrentLevelGroupValue = group;
  SettingManager::Instance()->SetInt(kLevelGroupKey, group);
}

// A null row clears the kind as well, so the two stay in step. An unknown type is logged, but its
// row and kind are still set.
void GameLevelDataManager::SetCurrentUseData(const CsvTower* row) {
  _mCurrentTowerUseDataValue = row;
  _mCurrentKind = row ? &LevelKind::Of(*row) : nullptr;
  if (_mCurrentKind && !_mCurrentKind->IsKnown())
    Logger::Error("关卡类型未知=>" + std::to_string(row->towerType) + ", 关卡ID=> " + std::to_string(row->towerId) +
                  "; 按单独的副本关卡处理, 不改变主线进度");
}

// Takes group and section from the current row and goes to the first row in the table that shares
// both and whose kind moves along the group. If no row qualifies, the progress stays.
void GameLevelDataManager::ResetTowerLevel() {
  const CsvTower* current = GetCurrentData();
  if (!current) {
    Logger::Error("ResetTowerLevel: no current level row");
    return;
  }
  for (const CsvTower* row : _levelConfigModels) {
    if (row->groupTower == current->groupTower && row->section == current->section && MovesProgress(*row)) {
      // A leaving screen resets the progress in its own action and then sends the event too.
      if (row->towerId != _mCurrentLevelValue) SetCurrentLevelValue(row->towerId);
      // Stops at the first match even when nothing had to be written; going on would make a later
      // row of the same chapter the current level.
      return;
    }
  }
}

void GameLevelDataManager::AdvanceAfterClear(const CsvTower& finished) {
  // Level and group land together.
  Framework::DataSource::Ledger::Action advance("level progress");
  // A positive `nextTower` is followed whatever the kind of the finished row, and the group stored
  // is the finished row's own.
  if (finished.nextTower > 0) {
    SetCurrentLevelGroupValue(finished.groupTower);
    SetCurrentLevelValue(finished.nextTower);
    return;
  }
  // Without a `nextTower`, only a row that moves the progress may lead on to another group; other
  // kinds leave level and group alone.
  if (!MovesProgress(finished)) return;
  // `towerLv` is used as a row id here: a finished row with `nextTower` 0 and `towerLv` 201 moves
  // the level to row 201 and the group to that row's `groupTower`.
  const CsvTower* next = GetDataById(finished.towerLv);
  if (!next) {
    Logger::Info("GameLevelDataManager: level " + std::to_string(finished.towerId) +
                 " is the last of the main line; progress stays");
    return;
  }
  SetCurrentLevelValue(next->towerId);
  SetCurrentLevelGroupValue(next->groupTower);
}

void GameLevelDataManager::UpdateSuccessTotalCount() {
  // Counted through the ledger, so that inside an open action the step lands with the action;
  // without a ledger nothing is counted.
  if (auto* ledger = Framework::DataSource::Ledger::Current()) ledger->Count(kEnterCountKey, 1);
}

int GameLevelDataManager::GetUpdateEnterLevelCount() const {
  return SettingManager::Instance()->GetInt(kEnterCountKey, 0);
}

const CsvTower* GameLevelDataManager::GetDataById(int id) const {
  for (const CsvTower* row : _levelConfigModels)
    if (row->towerId == id) return row;
  return nullptr;
}

const CsvTower* GameLevelDataManager::GetDataFirstByGroupId(int group) const {
  for (const CsvTower* row : _levelConfigModels)
    if (row->groupTower == group) return row;
  return nullptr;
}

const CsvTower* GameLevelDataManager::GetDataFirstByGroupAndSectionId(int group, int section) const {
  for (const CsvTower* row : _levelConfigModels)
    if (row->groupTower == group && row->section == section) return row;
  return nullptr;
}

std::vector<const CsvTower*> GameLevelDataManager::GetDataListByGroupId(int group) const {
  std::vector<const CsvTower*> out;
  for (const CsvTower* row : _levelConfigModels)
    if (row->groupTower == group) out.push_back(row);
  return out;
}

std::vector<const CsvTower*> GameLevelDataManager::GetDataListByGroupAndSectionId(int group, int section) const {
  std::vector<const CsvTower*> out;
  for (const CsvTower* row : _levelConfigModels)
    if (row->groupTower == group && row->section == section) out.push_back(row);
  return out;
}

std::vector<const CsvTower*> GameLevelDataManager::GetDataListByGroupAndSectionId(int group, int section,
                                                                                  int towerType) const {
  std::vector<const CsvTower*> out;
  for (const CsvTower* row : _levelConfigModels)
    if (row->groupTower == group && row->section == section && row->towerType == towerType) out.push_back(row);
  return out;
}

int GameLevelDataManager::GetSectionCountBySectionId(int section) const {
  // The set drops repeats: rows with groups 1, 1, 2 and 0 in one chapter give 2, as 0 is not
  // positive.
  std::set<int> groups;
  for (const CsvTower* row : _levelConfigModels)
    if (row->section == section && row->groupTower > 0) groups.insert(row->groupTower);
  return static_cast<int>(groups.size());
}

// With three matching rows 11, 12 and 13, row 12 gives node 2 of 3, and a row that is not in the
// list gives node 4 of 3. A null row follows the same count + 1 rule with node 1 of 0.
GameTowerInfoModel GameLevelDataManager::GetCurrentGameTower2(const CsvTower* row) const {
  if (!row) return GameTowerInfoModel(nullptr, 1, 0);
  int all = 0;
  int current = 0;
  for (const CsvTower* r : _levelConfigModels) {
    if (r->groupTower != row->groupTower || r->section != row->section || r->towerType != row->towerType) continue;
    ++all;
    // The test for 0 keeps the first place if an id occurs twice; the loop goes on because the
    // total is still needed.
    if (current == 0 && r->towerId == row->towerId) current = all;
  }
  return GameTowerInfoModel(row, current == 0 ? all + 1 : current, all);
}

void GameLevelDataManager::SetCurrentTowerTypeValue(int towerType, int id) {
  _mCurrentTowerTypeValue = id;
  _towerTypeLevels[towerType] = id;
  SettingManager::Instance()->SetInt(kTowerTypeLevelKey + std::to_string(towerType), id);
}

int GameLevelDataManager::GetCurrentTowerTypeValue(int towerType) const {
  auto it = _towerTypeLevels.find(towerType);
  // -1 stands for a type that has neither a restored value nor one set since.
  return it == _towerTypeLevels.end() ? -1 : it->second;
}

}  // namespace Game::Scripts::Game::Manager
