#pragma once
// One school of the lead: its four skill slots and its income interval.
#include <cstdint>
#include <vector>

#include "data/DataSource/Persist.h"
#include "data/Entity/LeadSkillType.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Entity/SkillInfo.h"

namespace Game::Scripts::Entity {

class SkillEntity;

class SkillTypeInfo {
 public:
  // The school's record from its unit row (the first with `type` = school): its last four skill
  // ids become the slots. A school without a unit row gets no slots (logged).
  static SkillTypeInfo Create(LeadSkillType school);

  // Stores this school's four blocks ("skill_fight_" + slot) into `entity`.
  void AddSkillFightEntity(SkillEntity& entity) const;
  std::vector<const Framework::DataConfig::CsvSkill*> GetActiveSkills() const;
  // One interval's output of slot `index`: the current row's outputNum as jadeNum (item 1001)
  // or magicNum (1003). The school's one scratch record is returned each time: read it before
  // the next query. A slot outside the list or without its row gives nothing.
  const SkillEarnings& GetEarningsByTime(int index);

  static const Framework::DataSource::Persist<SkillTypeInfo>& Schema();

  LeadSkillType mLeadSkillType = LeadSkillType::JinZhan;
  std::vector<SkillInfo> mActiveSkillLists;
  int32_t mIntervalTime = 120000;

 private:
  SkillEarnings _earings;
};

}  // namespace Game::Scripts::Entity
