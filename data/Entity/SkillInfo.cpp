/*
 * Keeps a skill slot as row ids and turns them into configuration rows on request, so the saved
 * record holds numbers and no pointers. An upgrade follows the nextID chain by one step and stores
 * the new pair of ids. The same step can arm a breakthrough, which SkillEntity later reads and
 * clears. A next id of 0 marks the end of the chain.
 */
#include "data/Entity/SkillInfo.h"

#include "data/DataConfig/DataManager.h"
#include "framework/Utilities/Logger.h"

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

void SkillInfo::UpgradeActiveSkill() {
  const auto* next = mNextCsvSkill();
  if (!next) {
    Framework::Utilities::Logger::Info("当前已是最大等级");
    return;
  }
  // The current id moves before the row after it is examined, so the last level is still reached
  // when nothing follows.
  mCsvSkillID = next->skillId;
  if (next->nextID <= 0) {
    mNextCsvSkillID = 0;
    return;
  }
  const auto* after = Framework::DataConfig::DataManager::Instance()->GetSkillById(next->nextID);
  if (!after) {
    // A chain that names a missing row ends here rather than pointing at nothing.
    Framework::Utilities::Logger::Error("Skill row " + std::to_string(next->nextID) + " is missing");
    mNextCsvSkillID = 0;
    return;
  }
  mNextCsvSkillID = after->skillId;
  // A negative wait would read as some fifty days once unsigned; it arms nothing.
  if (!nNeedTupo && after->lv % 10 == 0 && after->upgradeTime > 0) {
    // Armed one level ahead: going from 8 to 9 makes row 10 the next one, and its wait is stored
    // while the slot stands at 9. A pending breakthrough is not armed again, which would restart
    // its wait.
    nNeedTupo = true;
    skillUpgradeTime = static_cast<uint32_t>(after->upgradeTime);
  }
}

}  // namespace Game::Scripts::Entity
