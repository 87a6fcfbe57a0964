/*
 * Builds a school's slots from its unit row and serves them as fight blocks, current rows and idle
 * output. Create leaves the slot list either empty or with exactly four entries, in slot order.
 * The other methods fetch the current row through the slot at each call, so a level-up shows
 * without any refresh here.
 */
#include "data/Entity/SkillTypeInfo.h"

#include "data/DataConfig/DataManager.h"
#include "data/Entity/SkillEntity.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {

using Framework::DataConfig::DataManager;

const Framework::DataSource::Persist<SkillTypeInfo>& SkillTypeInfo::Schema() {
  static const auto schema = [] {
    Framework::DataSource::Persist<SkillTypeInfo> p;
    p.Add("mLeadSkillType", &SkillTypeInfo::mLeadSkillType)
        .Add("mActiveSkillLists", &SkillTypeInfo::mActiveSkillLists)
        .Add("mIntervalTime", &SkillTypeInfo::mIntervalTime);
    return p;
  }();
  return schema;
}

SkillTypeInfo SkillTypeInfo::Create(LeadSkillType school) {
  SkillTypeInfo info;
  info.mLeadSkillType = school;
  const int s = static_cast<int>(school);
  const Framework::DataConfig::CsvWizard* unit = nullptr;
  for (const auto& row : DataManager::Instance()->wizardList()) {
    if (row.type == s) {
      unit = &row;
      break;
    }
  }
  if (!unit || unit->skillList.size() < 4) {
    Framework::Utilities::Logger::Error("School " + std::to_string(s) +
                                        " has no unit row with four skills; its skills stay empty");
    return info;
  }
  // The check above keeps this subtraction from wrapping. With six ids in the list, first is 2 and
  // the slots take entries 2 to 5.
  const size_t first = unit->skillList.size() - 4;
  for (int slot = 0; slot < 4; ++slot) {
    SkillInfo skill;
    skill.mSkillID = unit->skillList[first + static_cast<size_t>(slot)];
    skill.mSkillIndex = slot;
    skill.mSkillIconName = "skill_" + std::to_string(s) + "_" + std::to_string(slot);
    if (const auto* row = DataManager::Instance()->GetSkillById(skill.mSkillID)) {
      skill.mCsvSkillID = row->skillId;
      if (const auto* next = DataManager::Instance()->GetSkillById(row->nextID); next && row->nextID > 0) {
        skill.mNextCsvSkillID = next->skillId;
      }
      // The last slot's row sets the interval for the whole school. If that row is missing, the
      // default of 120000 stays.
      if (slot == 3) info.mIntervalTime = row->intervalTime;
    } else {
      Framework::Utilities::Logger::Error("Skill row " + std::to_string(skill.mSkillID) + " is missing");
    }
    // A slot without its row is added too, with both row ids at 0, so that list position and slot
    // number stay equal.
    info.mActiveSkillLists.push_back(skill);
  }
  return info;
}

void SkillTypeInfo::AddSkillFightEntity(SkillEntity& entity) const {
  for (const auto& skill : mActiveSkillLists) {
    // The key carries the slot but not the school, so storing another school's blocks into the
    // same entity replaces these.
    const std::string key = "skill_fight_" + std::to_string(skill.mSkillIndex);
    if (const auto* row = skill.mCsvSkill()) {
      entity.addEntityForFightByS(key, row->ToString());
    } else {
      // Without the erase, a block stored earlier under this key would stay and be taken for the
      // present skill.
      entity.dicEntity.erase(key);
    }
  }
}

std::vector<const Framework::DataConfig::CsvSkill*> SkillTypeInfo::GetActiveSkills() const {
  std::vector<const Framework::DataConfig::CsvSkill*> rows;
  // Null rows are kept so that the index in the result remains the slot number.
  for (const auto& skill : mActiveSkillLists) rows.push_back(skill.mCsvSkill());
  return rows;
}

const SkillEarnings& SkillTypeInfo::GetEarningsByTime(int index) {
  // The record is shared between queries. Clearing it first keeps the early returns below from
  // handing back the previous slot's amounts.
  _earings.ResetInit();
  if (index < 0 || index >= static_cast<int>(mActiveSkillLists.size())) return _earings;
  const auto* row = mActiveSkillLists[static_cast<size_t>(index)].mCsvSkill();
  if (!row || row->outputNum <= 0) return _earings;
  if (row->outputItemId == 1001) _earings.jadeNum = row->outputNum;
  if (row->outputItemId == 1003) _earings.magicNum = row->outputNum;
  return _earings;
}

}  // namespace Game::Scripts::Entity
