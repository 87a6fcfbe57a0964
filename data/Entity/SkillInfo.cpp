#include "data/Entity/SkillInfo.h"

#include "data/DataConfig/DataManager.h"

namespace Game::Scripts::Entity {

const Framework::DataSource::Persist<SkillInfo>& SkillInfo::Schema() {
  static const auto schema = [] {
    Framework::DataSource::Persist<SkillInfo> p;
    using S = SkillInfo;
    p.Add("mSkillID", &S::mSkillID)
        .Add("mSkillIndex", &S::mSkillIndex)
        .Add("mCsvSkillID", &S::mCsvSkillID)
        .Add("mNextCsvSkillID", &S::mNextCsvSkillID)
        .Add("mSkillIconName", &S::mSkillIconName)
        .Add("skillUpgradeTime", &S::skillUpgradeTime)
        .Add("nNeedTupo", &S::nNeedTupo);
    return p;
  }();
  return schema;
}

const Framework::DataConfig::CsvSkill* SkillInfo::mCsvSkill() const {
  return Framework::DataConfig::DataManager::Instance()->GetSkillById(mCsvSkillID);
}

const Framework::DataConfig::CsvSkill* SkillInfo::mNextCsvSkill() const {
  if (mNextCsvSkillID == 0) return nullptr;
  return Framework::DataConfig::DataManager::Instance()->GetSkillById(mNextCsvSkillID);
}

}  // namespace Game::Scripts::Entity
