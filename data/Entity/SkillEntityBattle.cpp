// The lead's skills as the battle sees them: which slots may be cast, and the kill counts.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/DataConfig/DataManager.h"
#include "data/Entity/SkillEntity.h"

namespace Game::Scripts::Entity {
namespace {

// The unlock rule of slots 1 to 3, each read against the previous slot's upgrade count.
constexpr const char* kSlotRules[] = {"Function_Skill2", "Function_Skill3", "Function_Skill4"};

}  // namespace

// The row is looked up before the unlock test, so slot 0 returns at once without reading any rule.
const Framework::DataConfig::CsvSkill* SkillEntity::GetCanUse(int skillIndex) const {
  if (skillIndex < 0 || skillIndex > 3) return nullptr;
  // School values count from 1 while the list counts from 0. A value of 0 wraps to a huge unsigned
  // index, which the size test on the next line turns away.
  const auto index = static_cast<std::size_t>(MCurrentLeadSkillType) - 1;
  if (index >= mSkillTypeInfo.size()) return nullptr;
  const SkillTypeInfo& school = mSkillTypeInfo[index];
  if (static_cast<std::size_t>(skillIndex) >= school.mActiveSkillLists.size()) return nullptr;
  const auto* row = school.mActiveSkillLists[static_cast<std::size_t>(skillIndex)].mCsvSkill();
  if (skillIndex == 0) return row;
  const auto* tables = Framework::DataConfig::DataManager::Instance();
  const auto* rule = tables ? tables->GetCoefById(kSlotRules[skillIndex - 1]) : nullptr;
  if (!rule || rule->param5.empty()) return nullptr;
  const auto* gate = tables->GetSkillById(rule->param5[0]);
  if (!gate) return nullptr;
  // Slot n is judged by the counter of slot n - 1. If the rule for slot 2 names a row of level 20,
  // skill_2 at 19 still gives null and at 20 opens the slot.
  const int32_t counts[] = {skill_1, skill_2, skill_3};
  return counts[skillIndex - 1] >= gate->lv ? row : nullptr;
}

std::vector<const Framework::DataConfig::CsvSkill*> SkillEntity::GetCanUseList() const {
  std::vector<const Framework::DataConfig::CsvSkill*> list;
  // Locked slots are skipped, not stored as null, so a position in the list need not be the slot
  // number.
  for (int i = 0; i < 4; ++i)
    if (const auto* row = GetCanUse(i)) list.push_back(row);
  return list;
}

void SkillEntity::AddMaxKillNum(int32_t num) {
  auto add = [num](int32_t& counter) {
    // Adding in 64 bits lets the clamp see the true sum: 2147483647 plus 1 stays at the maximum
    // instead of overflowing.
    const int64_t sum = static_cast<int64_t>(counter) + num;
    counter = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  };
  add(maxDayKillNum);
  add(maxAllKillNum);
}

}  // namespace Game::Scripts::Entity
