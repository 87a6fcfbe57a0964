/*
 * Turns unlock rules from the configuration into saved feature flags. InitFunction gathers the
 * main-line position, player level and skill counts once, tests each rule against them and passes
 * those met to GetOpenCoef, which finds the flag by the rule's id. The flag table ties together
 * rule ids, members and key numbers, so its order must match FunctionOpenKey. Flags go back to
 * false only in registerByLocal.
 */
#include "data/Entity/FunctionOpenEntity.h"

#include <array>
#include <utility>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/UnlockTest.h"

namespace Game::Scripts::Entity {
namespace {

using Framework::DataConfig::CsvCoef;
using Framework::DataConfig::DataManager;

// The flags in key order (key 1 first).
constexpr std::array<std::pair<const char*, bool FunctionOpenEntity::*>, 16> kFlags{{
    {"Function_Skill2", &FunctionOpenEntity::Function_Skill2},
    {"Function_Skill3", &FunctionOpenEntity::Function_Skill3},
    {"Function_Skill4", &FunctionOpenEntity::Function_Skill4},
    {"Function_Shop", &FunctionOpenEntity::Function_Shop},
    {"Function_LoginGame", &FunctionOpenEntity::Function_LoginGame},
    {"Function_Forge", &FunctionOpenEntity::Function_Forge},
    {"Function_Missions", &FunctionOpenEntity::Function_Missions},
    {"Function_Refine", &FunctionOpenEntity::Function_Refine},
    {"Function_Clear", &FunctionOpenEntity::Function_Clear},
    {"Function_FuBen1", &FunctionOpenEntity::Function_FuBen1},
    {"Function_FuBen2", &FunctionOpenEntity::Function_FuBen2},
    {"Function_FuBen3", &FunctionOpenEntity::Function_FuBen3},
    {"Function_FuBen4", &FunctionOpenEntity::Function_FuBen4},
    {"Function_ShenFa", &FunctionOpenEntity::Function_ShenFa},
    {"Function_Role", &FunctionOpenEntity::Function_Role},
    {"Function_JiangHu", &FunctionOpenEntity::Function_JiangHu},
}};

// The coefficient table is filtered by this prefix, so a new unlock rule needs an id that starts
// with "Function".
bool IsRule(const std::string& id) { return id.size() >= 8 && id.compare(0, 8, "Function") == 0; }

// Keeps the table's order, which matters because InitFunction answers the last rule it opened.
std::vector<CsvCoef> ConfiguredRules() {
  std::vector<CsvCoef> rules;
  for (const auto& row : DataManager::Instance()->coefList())
    if (IsRule(row.coefId)) rules.push_back(row);
  return rules;
}

// The upgrade count of the slot whose unlock the skill row stands for; 0 for any other row.
int SlotLevel(const SkillEntity* skills, int skillId) {
  // Without skill data the count is 0, so a skill rule whose row has level 1 or more stays closed.
  if (!skills) return 0;
  switch (skillId) {
    case 11010: return skills->skill_1;
    case 12010: return skills->skill_2;
    case 13010: return skills->skill_3;
    default: return 0;
  }
}

// The first condition that is set decides alone. A rule with both param1 and param2 is judged by
// the main-line level only, and a high player level can't open it. A rule with no condition is
// never met.
bool Met(const CsvCoef& rule, const Framework::DataConfig::CsvTower* current, int playerLevel,
         const SkillEntity* skills) {
  if (rule.param1 >= 1) {
    const auto* level = DataManager::Instance()->GetTowerById(rule.param1);
    if (!level || !current) return false;
    // The comparison is strict, by section first and then by groupTower. For a rule level at
    // section 2, group 5, a current level at 2/5 doesn't open it, while 2/6 and 3/1 do.
    return level->section < current->section ||
           (level->section == current->section && level->groupTower < current->groupTower);
  }
  if (rule.param2 >= 1) return playerLevel >= rule.param2;
  if (rule.param5.empty()) return false;
  const auto* skill = DataManager::Instance()->GetSkillById(rule.param5[0]);
  return skill && SlotLevel(skills, rule.param5[0]) >= skill->lv;
}

}  // namespace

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

// Sets up the state without a save: all flags closed, evaluation switched on and the rules copied
// from the configuration.
void FunctionOpenEntity::registerByLocal() {
  for (const auto& entry : kFlags) this->*entry.second = false;
  isOPenAll = false;
  functionLists = ConfiguredRules();
}

void FunctionOpenEntity::initByLocal(const std::string& key) {
  UnitEntity::initByLocal(key);
  // Has to follow the base load, which would otherwise put the saved rules back over the
  // configured ones.
  if (auto rules = ConfiguredRules(); !rules.empty()) functionLists = std::move(rules);
}

std::optional<CsvCoef> FunctionOpenEntity::InitFunction() {
  if (isOPenAll) return std::nullopt;
  const auto* current = UnlockTest::CurrentMainLine();
  // Level 0 and null skills stand in when there is no lobby, so player-level rules then stay
  // closed.
  int playerLevel = 0;
  const SkillEntity* skills = nullptr;
  if (auto* lobby = Framework::DataSource::LobbyDS::Existing()) {
    if (lobby->mainPlayer()) playerLevel = lobby->mainPlayer()->lvPlayer;
    skills = lobby->skillData();
  }
  // A rule already open later in the list must not hide one this pass opened.
  std::optional<CsvCoef> opened;
  for (const auto& rule : functionLists) {
    // The id is tested again because the list can be the saved one, which did not pass through
    // ConfiguredRules in this run.
    if (!IsRule(rule.coefId) || !Met(rule, current, playerLevel, skills)) continue;
    // If three rules are met and the first was open already, the second and third both get their
    // flags, and the third is the answer.
    if (auto now = GetOpenCoef(rule)) opened = std::move(now);
  }
  return opened;
}

std::optional<CsvCoef> FunctionOpenEntity::GetOpenCoef(const CsvCoef& rule) {
  for (const auto& [name, flag] : kFlags) {
    if (rule.coefId != name) continue;
    // This test makes the call report a rule once: the first call sets the flag and returns the
    // rule, a repeat returns none.
    if (this->*flag) return std::nullopt;
    this->*flag = true;
    return rule;
  }
  return std::nullopt;
}

bool FunctionOpenEntity::GetIsOpenByKey(FunctionOpenKey key) const {
  // Key 1 maps to index 0 and key 16 to index 15. Min gives -1 and max gives 16, so both are
  // answered with false.
  const int index = static_cast<int>(key) - 1;
  if (index < 0 || index >= static_cast<int>(kFlags.size())) return false;
  return this->*kFlags[static_cast<size_t>(index)].second;
}

// Sets the flags directly, so no rule is reported as newly opened. Since isOPenAll is in the
// schema, evaluation stays off after a reload too.
void FunctionOpenEntity::OpenAllFunction() {
  for (const auto& entry : kFlags) this->*entry.second = true;
  isOPenAll = true;
}

}  // namespace Game::Scripts::Entity
