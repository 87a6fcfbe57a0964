#pragma once
// The level rows and the player's progress through the main chapters: the level to play next and
// its group (kept in the preference store), the row being played, and lookups by group and
// chapter. Rows are the configuration's own; nothing here copies or changes them. The progress is
// written through SettingManager, so inside a player action (Ledger.h) it lands with the action;
// the operations that move level and group together make one action of it.
#include <map>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/Define/LevelKind.h"
#include "framework/Common/SingletonManager.h"

namespace Game::Scripts::Game::Manager {

using Framework::DataConfig::CsvTower;

// A level's place in its list of levels (same group, chapter and type): "level k of n".
class GameTowerInfoModel {
 public:
  GameTowerInfoModel() = default;
  GameTowerInfoModel(const CsvTower* csvTowerConfig, int cur, int all)
      : TowerConfig(csvTowerConfig), CurrentNode(cur), AllNodes(all) {}

  const CsvTower* TowerConfig = nullptr;
  int CurrentNode = 0;  // 1-based
  int AllNodes = 0;
};

class GameLevelDataManager : public Framework::Common::SingletonManager<GameLevelDataManager> {
 public:
  static constexpr const char* kLevelKey = "local_save_game_level";
  static constexpr const char* kLevelGroupKey = "local_save_game_level_group";
  static constexpr const char* kEnterCountKey = "total_enter_level_count";
  static constexpr const char* kTowerTypeLevelKey = "local_save_game_tower_type_level";

  // Caches the level rows and restores the progress; a fresh install starts at the first row.
  // A stored level the configuration no longer has falls back to the first row (logged).
  void Init();
  bool IsInitialize() const { return m_isInitialize; }

  void SetCurrentLevelValue(int id);
  void SetCurrentLevelGroupValue(int group);
  int GetCurrentLevelValue() const { return _mCurrentLevelValue; }
  int GetCurrentLevelGroupValue() const { return _mCurrentLevelGroupValue; }
  // The row the player plays next; null only when the configuration has no level rows.
  const CsvTower* GetCurrentData() const { return GetDataById(_mCurrentLevelValue); }

  // The row of the level being played now (any type); null outside a battle. Its kind is looked
  // up here, once; a type the configuration should not have is logged.
  void SetCurrentUseData(const CsvTower* row);
  const CsvTower* GetCurrentUseData() const { return _mCurrentTowerUseDataValue; }
  // The kind of that row; null outside a battle.
  const Scripts::Define::LevelKind* CurrentKind() const { return _mCurrentKind; }

  // Listener of "ResetTowerLevel": back to the first main-line level of the current group and
  // chapter. The group is unchanged.
  void ResetTowerLevel();
  // The same reset made part of the caller's own player action (a screen that leaves a group and
  // credits what it keeps in one go, then still sends the event, which finds nothing to do).
  // Nothing before Init.
  void ResetGroupProgress() {
    if (m_isInitialize) ResetTowerLevel();
  }

  // Progress after a level was finished in the normal entry mode: on to its `nextTower` within
  // the group, or, at a main-line group's last level, to the level its `towerLv` names and that
  // level's group. Past the last level (no such row) the progress stays where it is.
  void AdvanceAfterClear(const CsvTower& finished);

  void UpdateSuccessTotalCount();
  int GetUpdateEnterLevelCount() const;

  const CsvTower* GetDataById(int id) const;
  const CsvTower* GetDataFirstByGroupId(int group) const;
  const CsvTower* GetDataFirstByGroupAndSectionId(int group, int section) const;
  std::vector<const CsvTower*> GetDataListByGroupId(int group) const;
  std::vector<const CsvTower*> GetDataListByGroupAndSectionId(int group, int section) const;
  std::vector<const CsvTower*> GetDataListByGroupAndSectionId(int group, int section, int towerType) const;
  // Distinct positive groups of the chapter: the stages shown for it.
  int GetSectionCountBySectionId(int section) const;

  GameTowerInfoModel GetCurrentGameTower() const { return GetCurrentGameTower2(GetCurrentData()); }
  // Node 1-based among the rows of the row's group, chapter and type; a row not among them (or
  // none) is node count + 1.
  GameTowerInfoModel GetCurrentGameTower2(const CsvTower* row) const;

  // The side lines' own progress, one value per level type (2 to 5), under
  // "local_save_game_tower_type_level" + type.
  void SetCurrentTowerTypeValue(int towerType, int id);
  int GetCurrentTowerTypeValue(int towerType) const;

  const std::vector<const CsvTower*>& LevelRows() const { return _levelConfigModels; }

 private:
  std::vector<const CsvTower*> _levelConfigModels;
  bool m_isInitialize = false;
  bool _listening = false;
  int _mCurrentLevelValue = -1;
  int _mCurrentLevelGroupValue = 1;
  int _mCurrentTowerTypeValue = -1;
  std::map<int, int> _towerTypeLevels;
  const CsvTower* _mCurrentTowerUseDataValue = nullptr;
  const Scripts::Define::LevelKind* _mCurrentKind = nullptr;
};

}  // namespace Game::Scripts::Game::Manager
