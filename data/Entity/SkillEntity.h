#pragma once
// The lead's skills in four schools and the idle income they produce, with the day's video counts.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSource/UnitEntity.h"
#include "data/Entity/LeadSkillType.h"
#include "data/Entity/SkillTypeInfo.h"

namespace Game::Scripts::Entity {

class SkillEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(SkillEntity)

  void registerByLocal() override;
  void initByLocal(const std::string& key) override;

  // The record of a school (null when the saved list lacks it).
  SkillTypeInfo* GetInfoByLeadSkillType(LeadSkillType type);
  SkillTypeInfo* GetCurrentSkillTypeInfo() { return GetInfoByLeadSkillType(MCurrentLeadSkillType); }
  void SetCurrentLeadSkillType(LeadSkillType skillType);

  LeadSkillType MCurrentLeadSkillType = LeadSkillType::JinZhan;
  std::vector<SkillTypeInfo> mSkillTypeInfo;
  int64_t mOfflineStartTime = 0;
  int32_t mPlayerPowerTime = 0;
  int32_t mPlayerDaZuoTime = 0;
  int32_t mPlayerDoubleTime = 0;
  int32_t mDoubleEarningsTime = 0;
  int32_t maxDayKillNum = 0;
  int32_t maxAllKillNum = 0;
  int32_t maxUpgradeTime = 0;
  int32_t maxSkillLv = 4;
  int32_t skill_1 = 1;
  int32_t skill_2 = 1;
  int32_t skill_3 = 1;
  int32_t skill_4 = 1;
  bool redTip_skill = false;
  std::string CanTip_sf;
  int32_t currentDay = 0;
  bool AutoMake = true;

 private:
  void StoreFightBlocks();
};

}  // namespace Game::Scripts::Entity
