/*
 * Builds the asset paths a level needs by walking its configuration rows: a level row leads to
 * enemy ids, those to units, and each unit to its model, skills, buffs and drops. Analysis picks
 * the rows to cover and passes one list through Map, Level and Wizard, which only append to it. An
 * id with no row is skipped, so one bad entry does not stop the rest.
 */
#include "battle/Manager/GameResourceStatisticsManager.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameEnemyDataManager.h"
#include "data/DataSource/GameLeadDataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Define/LevelKind.h"
#include "data/Entity/PlayerEntity.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/StringExtension.h"

namespace Game::Scripts::Game::Manager {

namespace {
using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;
constexpr const char* kModule = "game";

// Searches the list linearly before appending, so paths keep the order in which they were first
// found.
void AddUnique(GameResourceStatisticsManager::AssetList& list, std::string path) {
  if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
}

// Table rows may leave an effect name blank; without this test a path built from an empty name
// would enter the list.
void AddEffect(GameResourceStatisticsManager::AssetList& list, const std::string& name) {
  if (Framework::Utilities::StringExtension::IsNullOrWhiteSpace(name)) return;
  AddUnique(list, AssetUtility::GetVFXPath(kModule, name));
}

// The enemy kinds of a row, in row order (monsters, then bosses), each once.
void EnemyKinds(const Framework::DataConfig::CsvTower& row, std::vector<int>& kinds) {
  auto* enemies = GameEnemyDataManager::Instance();
  for (const auto* list : {&row.mosterList, &row.bossList}) {
    // Ids stand at the even positions; the value after each is not read here. {7, 3, 9, 1} looks
    // up 7 and 9.
    for (size_t i = 0; i < list->size(); i += 2) {
      const int id = (*list)[i];
      const auto* unit = enemies ? enemies->GetDataById(id) : nullptr;
      if (!unit) {
        Logger::Error("怪物ID 找不到=>" + std::to_string(id));
        continue;
      }
      // Compared by unit, not by enemy id: enemies 7 and 9 that share wizardId 20 give the single
      // kind 20.
      if (std::find(kinds.begin(), kinds.end(), unit->wizardId) == kinds.end()) kinds.push_back(unit->wizardId);
    }
  }
}
}  // namespace

GameResourceStatisticsManager::AssetList GameResourceStatisticsManager::GetCommonList() {
  AssetList list;
  // Room for the two UI paths and 27 effects below, pushed without a duplicate check because the
  // names all differ.
  list.reserve(29);
  list.push_back(AssetUtility::GetUIPath(kModule, "HurtTextView"));
  list.push_back(AssetUtility::GetUIPath(kModule, "HpView"));
  for (const char* name : {"fx_13_yindaoxian_around", "fx_13_yindaoxian_line", "fx_13_yindaoxian_fan",
                           "fx_13_boss_yindaoxian_around", "fx_13_boss_yindaoxian_line", "fx_13_boss_yindaoxian_fan",
                           "NextTowerPoint", "Birth", "Run", "DropItem1", "DropItem2", "DropItem3", "DropItem4",
                           "DropItem5", "fx_diaoluo_xue", "fx_diaoluo_xue_01", "fx_kdk_pg_dd", "fx_01_boss_fazhen",
                           "fx_22_huodewupin", "fx_debuff_vertigo", "fx_kdk_pg", "fx_kdk_jn_04", "fx_kdk_jn_05",
                           "fx_kdk_jn_06", "fx_kdk_jn_07_01", "fx_kdk_jn_07_02", "fx_kdk_cc"})
    list.push_back(AssetUtility::GetVFXPath(kModule, name));
  return list;
}

void GameResourceStatisticsManager::Map(const Framework::DataConfig::CsvTower& csvTower, AssetList& list) {
  AddUnique(list, AssetUtility::GetMapPath(std::to_string(csvTower.towerName)));
}

void GameResourceStatisticsManager::Wizard(int wizardId, AssetList& list) {
  auto* config = Framework::DataConfig::DataManager::Instance();
  const auto* unit = config ? config->GetWizardById(wizardId) : nullptr;
  if (!unit) {
    Logger::Error("单位ID 找不到=>" + std::to_string(wizardId));
    return;
  }
  AddUnique(list, AssetUtility::GetWizardPath(kModule, unit->resName));
  for (int skillId : unit->skillList) {
    const auto* skill = config->GetSkillById(skillId);
    if (!skill) continue;
    AddEffect(list, skill->effectSkillName);
    AddEffect(list, skill->effectFly);
    AddEffect(list, skill->effectHit);
    AddEffect(list, skill->effectMyself);
    if (skill->buffId > 0)
      if (const auto* buff = config->GetBuffById(skill->buffId)) AddEffect(list, buff->effectMyself);
  }
  // The goods its death can drop: each is made from the effect of its item's model, and goods
  // whose model was not loaded here would never appear.
  for (int dropId : unit->dorpId) {
    const auto* drop = config->GetDropById(dropId);
    if (!drop) continue;
    // Item ids stand at the odd positions: {50, 101, 30, 102} looks up 101 and 102, and index 0 is
    // never taken as an id.
    for (size_t i = 1; i < drop->probArgs.size(); i += 2)
      if (const auto* item = config->GetItemById(drop->probArgs[i])) {
        AddEffect(list, item->modelName);
        // A buff goods lays its buff on the lead at pickup, with the buff's effect.
        if (item->buffId > 0)
          if (const auto* buff = config->GetBuffById(item->buffId)) AddEffect(list, buff->effectMyself);
      }
  }
}

// Adds the lead, then each enemy kind of one row. Both calls in Analysis pass withMap as false
// because they have already added the map themselves. A lead that cannot be found is logged and
// the enemies are still listed.
void GameResourceStatisticsManager::Level(const Framework::DataConfig::CsvTower& row, AssetList& list, bool withMap) {
  if (withMap) Map(row, list);
  std::vector<int> kinds;
  EnemyKinds(row, kinds);
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  auto* leads = GameLeadDataManager::Instance();
  const int leadId = player ? player->wizardEntity.wizardId : 0;
  if (const auto* lead = leads ? leads->GetDataById(leadId) : nullptr)
    Wizard(lead->wizardId, list);
  else
    Logger::Error("主角ID 找不到=>" + std::to_string(leadId));
  for (int kind : kinds) Wizard(kind, list);
}

// A row with the Level scope covers itself alone; any other scope covers each row sharing its
// groupTower, so the lead and units common to several areas are walked again but listed once. A
// found row also proves that levels is not null, which the group lookup relies on.
GameResourceStatisticsManager::AssetList GameResourceStatisticsManager::Analysis(int towerId) {
  AssetList list;
  auto* levels = GameLevelDataManager::Instance();
  const auto* row = levels ? levels->GetDataById(towerId) : nullptr;
  if (!row) {
    Logger::Error("关卡ID 找不到=>" + std::to_string(towerId));
    list = GetCommonList();
  } else if (Scripts::Define::LevelKind::Of(*row).Census() == Scripts::Define::CensusScope::Level) {
    Map(*row, list);
    for (std::string& path : GetCommonList()) AddUnique(list, std::move(path));
    Level(*row, list, false);
  } else {
    // Every area of the map is a row of the group, and the lead may reach any of them.
    list = GetCommonList();
    for (const auto* area : levels->GetDataListByGroupId(row->groupTower)) {
      Map(*area, list);
      Level(*area, list, false);
    }
  }
  Logger::Info(nlohmann::json(list).dump());
  return list;
}

}  // namespace Game::Scripts::Game::Manager
