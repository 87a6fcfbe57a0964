/*
 * Turns the document text into tables once, then answers lookups with pointers to the rows held in
 * tables_. Init works on local tables, so a failed read leaves the members untouched. Getters with
 * whole-number keys go through ids_, while text keys and chest grouping walk the rows. Before a
 * successful Init they find nothing.
 */
#include "data/DataConfig/DataManager.h"

#include "data/DataConfig/BattleChecks.h"

#include "framework/Utilities/Logger.h"

namespace Framework::DataConfig {
namespace {

// Key is its own type so that a string_view can be compared with a std::string member without
// building a string. The match is exact: level "07" does not find "7".
template <class Row, class Key, class Member>
const Row* FindFirst(const std::vector<Row>& rows, Member member, const Key& key) {
  for (const Row& row : rows)
    if (row.*member == key) return &row;
  return nullptr;
}

}  // namespace

bool DataManager::Init(const std::string& jsonString) {
  if (isInit) return true;
  ConfigTables tables;
  std::vector<ConfigProblem> problems;
  if (!ConfigReader::Read(jsonString, tables, problems)) {
    std::string message = "配置表读取失败(Csv/csv)，共" + std::to_string(problems.size()) + "处错误：";
    // With 12 problems the message gives the total of 12, lists ten and ends in "...".
    const std::size_t shown = problems.size() < 10 ? problems.size() : 10;
    for (std::size_t i = 0; i < shown; ++i) message += "\n  " + problems[i].ToLine();
    if (shown < problems.size()) message += "\n  ...";
    Utilities::Logger::Error(message);
    return false;
  }
  DropUnreadableSkills(tables);
  // The indexes hold row addresses, so they are built from tables_ after the move, and isInit is
  // set last.
  tables_ = std::move(tables);
  ids_ = TableIndexes(tables_);
  isInit = true;
  return true;
}

const CsvWizard* DataManager::GetWizardById(int id) const { return Lookup(ids_.wizards, id); }
const CsvTower* DataManager::GetTowerById(int id) const { return Lookup(ids_.towers, id); }
const CsvLevel* DataManager::GetLevelById(std::string_view lv) const { return FindFirst(tables_.levelList, &CsvLevel::lv, lv); }
const CsvItem* DataManager::GetItemById(int id) const { return Lookup(ids_.items, id); }
const CsvQuest* DataManager::GetQuestById(int id) const { return Lookup(ids_.quests, id); }
const CsvCoef* DataManager::GetCoefById(std::string_view coefId) const { return FindFirst(tables_.coefList, &CsvCoef::coefId, coefId); }
const CsvSkill* DataManager::GetSkillById(int id) const { return Lookup(ids_.skills, id); }
const CsvEquipUp* DataManager::GetEquipUpById(int id) const { return Lookup(ids_.equipups, id); }
const CsvBuff* DataManager::GetBuffById(int id) const { return Lookup(ids_.buffs, id); }
const CsvTiaoXi* DataManager::GetTiaoXiById(int id) const { return Lookup(ids_.tiaoxi, id); }
const CsvDrop* DataManager::GetDropById(int id) const { return Lookup(ids_.drops, id); }

std::map<int, std::vector<const CsvWizard*>> DataManager::GetBaoXiangWizard() const {
  std::map<int, std::vector<const CsvWizard*>> bands;
  for (const CsvWizard& row : tables_.wizardList)
    if (row.type == 10) bands[row.moveSpeed].push_back(&row);
  return bands;
}

}  // namespace Framework::DataConfig
