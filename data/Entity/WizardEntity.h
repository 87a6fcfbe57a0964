#pragma once
// A fighter's battle unit: the attribute block of its unit row plus what the player's development
// adds, its current life and its battle id. The combat side (skills, buffs, the damage roll)
// grows on this class with the actors.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/Entity/Entity.h"

namespace Game::Scripts::Entity {

class WizardEntity : public Entity {
 public:
  // Fields from the row, full life, a new battle id (also the block id). A null row leaves an
  // empty unit that weighs nothing.
  void InitFromCsv(const Framework::DataConfig::CsvWizard* tWizard);

  int32_t HpNow() const { return hpNow_; }
  void SetHpNow(int32_t hp) { hpNow_ = hp; }
  void ClearHpValue() { hpNow_ = 0; }
  void ResetHpValue() { hpNow_ = hpTop; }

  int32_t wizardId = 0;
  int32_t modelSize = 0;
  std::vector<int> stateEffect;
  std::string name;
  std::string resName;
  std::string iconName;
  std::vector<int> skillList;
  int32_t expNum = 0;
  int32_t goldNum = 0;
  int32_t dorpId = 0;  // the row's column of this name is a list; nothing reads it
  int32_t WizardEntityId = 0;

 private:
  int32_t hpNow_ = 0;
};

}  // namespace Game::Scripts::Entity
