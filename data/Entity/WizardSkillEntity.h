#pragma once
// One skill of a battle unit: the skill row's attributes and presentation, and its cooldown.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/Entity/Entity.h"

namespace Game::Scripts::Entity {

class WizardSkillEntity : public Entity {
 public:
  using CdUpdater = std::function<void(float cdNow, float cdTotal, WizardSkillEntity& skill)>;
  using CdOverHandler = std::function<void(WizardSkillEntity& skill)>;

  // The row, its fields and attributes (`entityId`, `type`, `moveSpeed` stay 0), usable, and a
  // full cooldown: a new skill starts cooling down. A null row leaves the skill unusable.
  void InitFromCsv(const Framework::DataConfig::CsvSkill* tSkill);
  // One cooldown step: nothing while unusable or resting below 0; otherwise the timer runs, the
  // step is reported, and crossing below 0 reports the end once. It then rests until UseSkill.
  void CdSkillGo(float deltaTime);
  void CdSkillGoExecute();
  // Restarts the full cooldown and reports it.
  void UseSkill();
  void CdOver() { cdNow = 0; }
  // Drops the row and both callbacks.
  void Destroy();

  // Ready for the automatic choice (strictly below 0) and for a tap (0 or below).
  bool IsReadyForAuto() const { return IsCanUse && cdNow < 0; }
  bool IsReadyForTap() const { return IsCanUse && cdNow <= 0; }

  int32_t skillId = 0;
  std::string nameSkill;
  std::string escSkill;
  std::string actionSkill;
  std::string effectSkillName;
  std::string soundEffect;
  std::string effectMyself;
  std::string boneMyself;
  std::string effectFly;
  int32_t flyTime = 0;
  std::string boneFly;
  std::string effectHit;
  std::string boneHit;
  int32_t typeSkill = 0;
  std::vector<int> typeSkillProp;
  int32_t wizardId = 0;
  int32_t buffId = 0;
  int32_t cdSkill = 0;
  const Framework::DataConfig::CsvSkill* mCsvSkill = nullptr;  // rows live as long as the tables
  int32_t ownerId = 0;                                         // not set by the system
  float cdNow = 0;    // seconds left; below 0 the skill rests, ready
  float cdTotal = 0;  // cdSkill / 1000
  bool IsCanUse = false;
  CdUpdater OnCdUpdater;
  CdOverHandler OnCdOver;
};

}  // namespace Game::Scripts::Entity
