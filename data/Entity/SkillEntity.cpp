#include "data/Entity/SkillEntity.h"

#include "data/Entity/DayKey.h"
#include "engine/Engine.h"

namespace Game::Scripts::Entity {

const Framework::DataSource::Persist<SkillEntity>& SkillEntity::Schema() {
  static const auto schema = [] {
    Framework::DataSource::Persist<SkillEntity> p;
    using S = SkillEntity;
    p.Add("MCurrentLeadSkillType", &S::MCurrentLeadSkillType)
        .Add("mSkillTypeInfo", &S::mSkillTypeInfo)
        .Add("mOfflineStartTime", &S::mOfflineStartTime)
        .Add("mPlayerPowerTime", &S::mPlayerPowerTime)
        .Add("mPlayerDaZuoTime", &S::mPlayerDaZuoTime)
        .Add("mPlayerDoubleTime", &S::mPlayerDoubleTime)
        .Add("mDoubleEarningsTime", &S::mDoubleEarningsTime)
        .Add("maxDayKillNum", &S::maxDayKillNum)
        .Add("maxAllKillNum", &S::maxAllKillNum)
        .Add("maxUpgradeTime", &S::maxUpgradeTime)
        .Add("maxSkillLv", &S::maxSkillLv)
        .Add("skill_1", &S::skill_1)
        .Add("skill_2", &S::skill_2)
        .Add("skill_3", &S::skill_3)
        .Add("skill_4", &S::skill_4)
        .Add("redTip_skill", &S::redTip_skill)
        .Add("CanTip_sf", &S::CanTip_sf)
        .Add("currentDay", &S::currentDay)
        .Add("AutoMake", &S::AutoMake);
    return p;
  }();
  return schema;
}

void SkillEntity::registerByLocal() {
  // The offline start is kept as UTC milliseconds: it reads back to the same moment.
  engine::Engine* eng = engine::Engine::Current();
  mOfflineStartTime = eng ? eng->clock().NowUtcMs() : 0;
  MCurrentLeadSkillType = LeadSkillType::JinZhan;
  currentDay = TodayKey();
  mSkillTypeInfo.clear();
  for (int school = 1; school <= 4; ++school) {
    mSkillTypeInfo.push_back(SkillTypeInfo::Create(static_cast<LeadSkillType>(school)));
  }
  StoreFightBlocks();
  AutoMake = true;
}

void SkillEntity::initByLocal(const std::string& key) {
  UnitEntity::initByLocal(key);
  StoreFightBlocks();
  const int today = TodayKey();
  if (currentDay < today) {
    maxDayKillNum = 0;
    mPlayerPowerTime = 0;
    mPlayerDaZuoTime = 0;
    mPlayerDoubleTime = 0;
    currentDay = today;
  }
}

SkillTypeInfo* SkillEntity::GetInfoByLeadSkillType(LeadSkillType type) {
  const int index = static_cast<int>(type) - 1;
  if (index < 0 || index >= static_cast<int>(mSkillTypeInfo.size())) return nullptr;
  return &mSkillTypeInfo[static_cast<size_t>(index)];
}

void SkillEntity::SetCurrentLeadSkillType(LeadSkillType skillType) {
  MCurrentLeadSkillType = skillType;
  StoreFightBlocks();
}

void SkillEntity::StoreFightBlocks() {
  if (SkillTypeInfo* info = GetCurrentSkillTypeInfo()) info->AddSkillFightEntity(*this);
}

}  // namespace Game::Scripts::Entity
