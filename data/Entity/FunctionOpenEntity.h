#pragma once
// The sixteen feature-unlock flags and the unlock rules copied from the configuration on the
// first run. A flag once set stays set.
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

class FunctionOpenEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(FunctionOpenEntity)

  void registerByLocal() override;

  bool Function_Skill2 = false;
  bool Function_Skill3 = false;
  bool Function_Skill4 = false;
  bool Function_Shop = false;
  bool Function_LoginGame = false;
  bool Function_Forge = false;
  bool Function_Missions = false;
  bool Function_Refine = false;
  bool Function_Clear = false;
  bool Function_FuBen1 = false;
  bool Function_FuBen2 = false;
  bool Function_FuBen3 = false;
  bool Function_FuBen4 = false;
  bool Function_ShenFa = false;
  bool Function_Role = false;
  bool Function_JiangHu = false;
  std::vector<Framework::DataConfig::CsvCoef> functionLists;
  bool isOPenAll = false;
};

}  // namespace Game::Scripts::Entity
