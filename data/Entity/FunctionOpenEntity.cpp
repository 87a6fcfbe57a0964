#include "data/Entity/FunctionOpenEntity.h"

#include "data/DataConfig/DataManager.h"

namespace Game::Scripts::Entity {

const Framework::DataSource::Persist<FunctionOpenEntity>& FunctionOpenEntity::Schema() {
  using F = FunctionOpenEntity;
  static const auto schema = Framework::DataSource::Persist<F>()
      GAME_FIELD(F, Function_Skill2) GAME_FIELD(F, Function_Skill3) GAME_FIELD(F, Function_Skill4)
      GAME_FIELD(F, Function_Shop) GAME_FIELD(F, Function_LoginGame) GAME_FIELD(F, Function_Forge)
      GAME_FIELD(F, Function_Missions) GAME_FIELD(F, Function_Refine) GAME_FIELD(F, Function_Clear)
      GAME_FIELD(F, Function_FuBen1) GAME_FIELD(F, Function_FuBen2) GAME_FIELD(F, Function_FuBen3)
      GAME_FIELD(F, Function_FuBen4) GAME_FIELD(F, Function_ShenFa) GAME_FIELD(F, Function_Role)
      GAME_FIELD(F, Function_JiangHu) GAME_FIELD(F, functionLists) GAME_FIELD(F, isOPenAll);
  return schema;
}

void FunctionOpenEntity::registerByLocal() {
  Function_Skill2 = Function_Skill3 = Function_Skill4 = Function_Shop = Function_LoginGame = false;
  Function_Forge = Function_Missions = Function_Refine = Function_Clear = false;
  Function_FuBen1 = Function_FuBen2 = Function_FuBen3 = Function_FuBen4 = false;
  Function_ShenFa = Function_Role = Function_JiangHu = false;
  isOPenAll = false;
  for (const auto& row : Framework::DataConfig::DataManager::Instance()->coefList()) {
    if (row.coefId.size() >= 8 && row.coefId.compare(0, 8, "Function") == 0) functionLists.push_back(row);
  }
}

}  // namespace Game::Scripts::Entity
