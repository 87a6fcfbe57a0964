#include "data/Entity/WizardSkillEntity.h"

#include "data/Entity/RowFill.h"

namespace Game::Scripts::Entity {

void WizardSkillEntity::InitFromCsv(const Framework::DataConfig::CsvSkill* tSkill) {
  mCsvSkill = tSkill;
  if (!tSkill) {
    IsCanUse = false;
    return;
  }
  IsCanUse = true;
  FillAttributes(*tSkill, *this);
  lv = tSkill->lv;
  skillId = tSkill->skillId;
  nameSkill = tSkill->nameSkill;
  escSkill = tSkill->escSkill;
  actionSkill = tSkill->actionSkill;
  effectSkillName = tSkill->effectSkillName;
  soundEffect = tSkill->soundEffect;
  effectMyself = tSkill->effectMyself;
  boneMyself = tSkill->boneMyself;
  effectFly = tSkill->effectFly;
  flyTime = tSkill->flyTime;
  boneFly = tSkill->boneFly;
  effectHit = tSkill->effectHit;
  boneHit = tSkill->boneHit;
  typeSkill = tSkill->typeSkill;
  typeSkillProp = tSkill->typeSkillProp;
  wizardId = tSkill->wizardId;
  buffId = tSkill->buffId;
  cdSkill = tSkill->cdSkill;
  cdTotal = static_cast<float>(cdSkill) / 1000.0f;
  cdNow = cdTotal;
}

void WizardSkillEntity::CdSkillGo(float deltaTime) {
  if (!IsCanUse || cdNow < 0) return;
  cdNow -= deltaTime;
  if (OnCdUpdater) OnCdUpdater(cdNow, cdTotal, *this);
  if (cdNow < 0) CdSkillGoExecute();
}

void WizardSkillEntity::CdSkillGoExecute() {
  if (OnCdOver) OnCdOver(*this);
}

void WizardSkillEntity::UseSkill() {
  cdNow = cdTotal;
  if (OnCdUpdater) OnCdUpdater(cdTotal, cdTotal, *this);
}

void WizardSkillEntity::Destroy() {
  mCsvSkill = nullptr;
  OnCdOver = nullptr;
  OnCdUpdater = nullptr;
}

}  // namespace Game::Scripts::Entity
