#include "data/Entity/WizardEntity.h"

#include "framework/Utilities/Utilities.h"

namespace Game::Scripts::Entity {

void WizardEntity::InitFromCsv(const Framework::DataConfig::CsvWizard* tWizard) {
  if (tWizard) {
    InitFromJSON(tWizard->ToString());
    wizardId = tWizard->wizardId;
    modelSize = tWizard->modelSize;
    stateEffect = tWizard->stateEffect;
    name = tWizard->name;
    resName = tWizard->resName;
    iconName = tWizard->iconName;
    skillList = tWizard->skillList;
    expNum = tWizard->expNum;
    goldNum = tWizard->goldNum;
  }
  hpNow_ = hpTop;
  WizardEntityId = Framework::Utilities::Utilities::GenerateRandomCode(6);
  entityId = WizardEntityId;
}

}  // namespace Game::Scripts::Entity
