#pragma once
// The sixteen feature-unlock flags and the unlock rules copied from the configuration on the
// first run. A flag once set stays set.
#include <optional>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

enum class FunctionOpenKey {
  Min = 0,
  Function_Skill2 = 1,
  Function_Skill3 = 2,
  Function_Skill4 = 3,
  Function_Shop = 4,
  Function_LoginGame = 5,
  Function_Forge = 6,
  Function_Missions = 7,
  Function_Refine = 8,
  Function_Clear = 9,
  Function_FuBen1 = 10,
  Function_FuBen2 = 11,
  Function_FuBen3 = 12,
  Function_FuBen4 = 13,
  Function_ShenFa = 14,
  Function_Role = 15,
  Function_JiangHu = 16,
  max = 17,
};

class FunctionOpenEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(FunctionOpenEntity)

  void registerByLocal() override;
  // Loads the flags; the rules are then taken from the configuration, so a changed rule reaches
  // saved games, while the flags (kept by rule id) stay as saved. Without any rule in the
  // configuration the saved rules stay.
  void initByLocal(const std::string& key) override;

  // Evaluates every rule on its own and opens those met: a main-line level rule (param1) once
  // the player is past that level, else a player-level rule (param2), else a skill rule (the
  // first param5 entry names a skill row whose level the slot's upgrade count must reach).
  // Answers the last rule this evaluation opened; none when nothing new opened or after
  // OpenAllFunction.
  std::optional<Framework::DataConfig::CsvCoef> InitFunction();
  // Sets the flag named by the rule's id: answers the rule when the flag was clear, none when it
  // was set already or the id names no flag.
  std::optional<Framework::DataConfig::CsvCoef> GetOpenCoef(const Framework::DataConfig::CsvCoef& rule);
  bool GetIsOpenByKey(FunctionOpenKey key) const;
  // Developer tool: every feature open, and evaluation stops.
  void OpenAllFunction();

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
