#include "data/DataConfig/DataManager.h"

#include "data/DataConfig/BattleChecks.h"

#include "framework/Utilities/Logger.h"

namespace Framework::DataConfig {
namespace {

template <class Row, class Key, class Member>
const Row* FindFirst(const std::vector<Row>& rows, Member member, const Key& key) {
  for (const Row& row : rows)
    if (row.*member == key) return &row;
  return nullptr;
}

}  // namespace

template <class Row>
DataManager::IdIndex DataManager::IndexOf(const std::vector<Row>& rows, int Row::*key) {
  IdIndex index;
  index.reserve(rows.size());
  for (uint32_t i = 0; i < rows.size(); ++i) index.try_emplace(rows[i].*key, i);  // the first one stays
  return index;
}

template <class Row>
const Row* DataManager::Lookup(const IdIndex& index, const std::vector<Row>& rows, int id) {
  const auto it = index.find(id);
  return it == index.end() ? nullptr : &rows[it->second];
}

bool DataManager::Init(const std::string& jsonString) {
  if (isInit) return true;
  ConfigTables tables;
  std::vector<ConfigProblem> problems;
  if (!ConfigReader::Read(jsonString, tables, problems)) {
    std::string message = "配置表读取失败(Csv/csv)，共" + std::to_string(problems.size()) + "处错误：";
    const std::size_t shown = problems.size() < 10 ? problems.size() : 10;
    for (std::size_t i = 0; i < shown; ++i) message += "\n  " + problems[i].ToLine();
    if (shown < problems.size()) message += "\n  ...";
    Utilities::Logger::Error(message);
    return false;
  }
  DropUnreadableSkills(tables);
  tables_ = std::move(tables);
  wizardIndex_ = IndexOf(tables_.wizardList, &CsvWizard::wizardId);
  towerIndex_ = IndexOf(tables_.towerList, &CsvTower::towerId);
  itemIndex_ = IndexOf(tables_.itemList, &CsvItem::itemId);
  questIndex_ = IndexOf(tables_.questList, &CsvQuest::questId);
  skillIndex_ = IndexOf(tables_.skillList, &CsvSkill::skillId);
  equipupIndex_ = IndexOf(tables_.equipupList, &CsvEquipUp::equipupId);
  buffIndex_ = IndexOf(tables_.buffList, &CsvBuff::buffId);
  tiaoxiIndex_ = IndexOf(tables_.tiaoxiList, &CsvTiaoXi::neigongupId);
  dropIndex_ = IndexOf(tables_.dropList, &CsvDrop::dropId);
  isInit = true;
  return true;
}

const CsvWizard* DataManager::GetWizardById(int id) const { return Lookup(wizardIndex_, tables_.wizardList, id); }
const CsvTower* DataManager::GetTowerById(int id) const { return Lookup(towerIndex_, tables_.towerList, id); }
const CsvLevel* DataManager::GetLevelById(std::string_view lv) const { return FindFirst(tables_.levelList, &CsvLevel::lv, lv); }
const CsvItem* DataManager::GetItemById(int id) const { return Lookup(itemIndex_, tables_.itemList, id); }
const CsvQuest* DataManager::GetQuestById(int id) const { return Lookup(questIndex_, tables_.questList, id); }
const CsvCoef* DataManager::GetCoefById(std::string_view coefId) const { return FindFirst(tables_.coefList, &CsvCoef::coefId, coefId); }
const CsvSkill* DataManager::GetSkillById(int id) const { return Lookup(skillIndex_, tables_.skillList, id); }
const CsvEquipUp* DataManager::GetEquipUpById(int id) const { return Lookup(equipupIndex_, tables_.equipupList, id); }
const CsvBuff* DataManager::GetBuffById(int id) const { return Lookup(buffIndex_, tables_.buffList, id); }
const CsvTiaoXi* DataManager::GetTiaoXiById(int id) const { return Lookup(tiaoxiIndex_, tables_.tiaoxiList, id); }
const CsvDrop* DataManager::GetDropById(int id) const { return Lookup(dropIndex_, tables_.dropList, id); }

std::map<int, std::vector<const CsvWizard*>> DataManager::GetBaoXiangWizard() const {
  std::map<int, std::vector<const CsvWizard*>> bands;
  for (const CsvWizard& row : tables_.wizardList)
    if (row.type == 10) bands[row.moveSpeed].push_back(&row);
  return bands;
}

}  // namespace Framework::DataConfig
