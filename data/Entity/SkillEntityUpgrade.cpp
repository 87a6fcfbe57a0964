// The skills' development: level-ups raised in every school at once, breakthroughs, the red dot,
// the feature lock and the day's video counts.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/UnlockTest.h"
#include "data/Events.h"
#include "data/Manager/ItemManager.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {
namespace {

constexpr int kGoldenKeyItem = 1005;
constexpr int32_t kDoubleIncomePerVideoMs = 3600000;

// The result may be null when there is no lobby, so the methods below test it before they touch
// level or cultivation.
PlayerEntity* Player() {
  auto* lobby = Framework::DataSource::LobbyDS::Existing();
  return lobby ? lobby->mainPlayer() : nullptr;
}

bool ValidSlot(int index) { return index >= 0 && index <= 3; }

}  // namespace

// An unknown school gives an empty list, while a known one keeps a null entry for each missing
// row. A caller has to check both the size and the pointer.
std::vector<const Framework::DataConfig::CsvSkill*> SkillEntity::GetCurrentActiveSkills() const {
  const auto index = static_cast<std::size_t>(MCurrentLeadSkillType) - 1;
  if (index >= mSkillTypeInfo.size()) return {};
  return mSkillTypeInfo[index].GetActiveSkills();
}

void SkillEntity::UpgradeAllActiveSkill(int skillIndex) {
  if (!ValidSlot(skillIndex)) {
    Framework::Utilities::Logger::Error("No skill slot " + std::to_string(skillIndex) + " to upgrade");
    return;
  }
  AddMaxUpgradeNum();
  int32_t* counters[] = {&skill_1, &skill_2, &skill_3, &skill_4};
  // One counter per slot serves all the schools. GetCanUse compares it with the unlock levels, so
  // it has to move together with the slots' levels.
  ++*counters[skillIndex];
  // The size is tested for each school because one created without a usable unit row has an empty
  // slot list, and the others must still rise.
  for (auto& school : mSkillTypeInfo) {
    if (static_cast<std::size_t>(skillIndex) < school.mActiveSkillLists.size())
      school.mActiveSkillLists[static_cast<std::size_t>(skillIndex)].UpgradeActiveSkill();
  }
  // The blocks are stored after the levels have moved, so they come from the new rows, and before
  // the announcement, so a listener that rebuilds the unit finds them in place.
  StoreFightBlocks();
  Framework::DataSource::Ledger::Announce(Framework::Events::RefreshMainPlayerForFight);
}

// Clears the flag but leaves skillUpgradeTime as it was. After a video some wait may remain there;
// GetUpgradeState reads it only while the flag is set, and the next arming overwrites it.
void SkillEntity::SetSkillInfoNeedTupo(int index) {
  if (!ValidSlot(index)) return;
  for (auto& school : mSkillTypeInfo) {
    if (static_cast<std::size_t>(index) < school.mActiveSkillLists.size())
      school.mActiveSkillLists[static_cast<std::size_t>(index)].nNeedTupo = false;
  }
}

// The order of the tests decides the answer: the top comes first, then a due breakthrough, then
// the player's level and last the price. A slot that is both waiting and too expensive therefore
// reports the breakthrough.
SkillEntity::UpgradeQuote SkillEntity::GetUpgradeState(int skillIndex) const {
  UpgradeQuote quote;
  const auto school = static_cast<std::size_t>(MCurrentLeadSkillType) - 1;
  if (!ValidSlot(skillIndex) || school >= mSkillTypeInfo.size()) return quote;
  const auto& slots = mSkillTypeInfo[school].mActiveSkillLists;
  if (static_cast<std::size_t>(skillIndex) >= slots.size()) return quote;
  const SkillInfo& slot = slots[static_cast<std::size_t>(skillIndex)];
  const auto* cur = slot.mCsvSkill();
  if (!cur) return quote;
  const auto* next = slot.mNextCsvSkill();
  if (!next || next->skillId <= 0) {
    quote.state = UpgradeState::Top;
    return quote;
  }
  // Filled in before the remaining tests, so the page can show the price even in a state that
  // forbids buying.
  quote.price = next->needNum;
  // The flag is already set while the tenth-level row is still the next one. Testing the current
  // row's own upgradeTime as well lets a slot go from 9 to 10 when row 9 has no wait, and holds it
  // at 10.
  if (cur->upgradeTime > 0 && slot.nNeedTupo) {
    quote.state = slot.skillUpgradeTime > 0 ? UpgradeState::BreakthroughWait : UpgradeState::BreakthroughReady;
    return quote;
  }
  const PlayerEntity* player = Player();
  // Without a player nothing can be bought, so that case shares the answer of a skill that has
  // caught up with the player's level.
  if (!player || cur->lv >= player->lvPlayer) {
    quote.state = UpgradeState::AtPlayerLevel;
    return quote;
  }
  quote.state = player->coinMagic >= next->needNum ? UpgradeState::Upgrade : UpgradeState::ShortOfMagic;
  return quote;
}

SkillEntity::UpgradeState SkillEntity::BuyUpgrade(int skillIndex) {
  const UpgradeQuote quote = GetUpgradeState(skillIndex);
  if (quote.state != UpgradeState::Upgrade) return quote.state;
  // The price, the new level and the counters land together.
  Framework::DataSource::Ledger::Action upgrade("skill upgrade");
  PlayerEntity* player = Player();
  // Payment comes before any change to the skills. If the cut is refused, the method leaves with
  // levels and counters untouched.
  if (!player || !player->CutCoinMagic(quote.price)) return UpgradeState::ShortOfMagic;
  UpgradeAllActiveSkill(skillIndex);
  if (maxSkillLv < std::numeric_limits<int32_t>::max()) ++maxSkillLv;
  // The quest record is optional here; the upgrade stands even when there is none to count it.
  if (auto* lobby = Framework::DataSource::LobbyDS::Existing(); lobby && lobby->mainQuest())
    lobby->mainQuest()->AddPlayerUpgradeTime();
  return UpgradeState::Upgrade;
}

// Only lifts the block. The slot keeps its level, and the next level still has to be bought
// through BuyUpgrade.
bool SkillEntity::FinishBreakthrough(int skillIndex, bool video) {
  const UpgradeState state = GetUpgradeState(skillIndex).state;
  if (state == UpgradeState::BreakthroughReady || (state == UpgradeState::BreakthroughWait && video)) {
    SetSkillInfoNeedTupo(skillIndex);
    return true;
  }
  return false;
}

bool SkillEntity::GetReTip_skill() {
  // Reset first, so a missing player or school, or a loop without a match, leaves false stored and
  // not the result of an earlier call.
  redTip_skill = false;
  const PlayerEntity* player = Player();
  const SkillTypeInfo* school = GetCurrentSkillTypeInfo();
  if (player && school) {
    for (const auto& slot : school->mActiveSkillLists) {
      const auto* cur = slot.mCsvSkill();
      const auto* next = slot.mNextCsvSkill();
      if (cur && next && cur->lv != player->lvPlayer && player->coinMagic >= next->needNum) {
        redTip_skill = true;
        break;
      }
    }
  }
  return redTip_skill;
}

bool SkillEntity::GetIsCanUse_sf() { return UnlockTest::CheckForPlayer("Function_ShenFa", CanTip_sf); }

void SkillEntity::AddPlayPowerTime() {
  Framework::DataSource::Ledger::Action video("stamina video");
  // The count before this video is compared, so the key comes on the step from 4 to 5 only. The
  // sixth video finds 5 and brings none.
  const int32_t before = mPlayerPowerTime;
  if (mPlayerPowerTime < std::numeric_limits<int32_t>::max()) ++mPlayerPowerTime;
  if (before == 4) ::Game::Scripts::Game::Manager::ItemManager::Instance()->AddPlayerCoinByID(kGoldenKeyItem, 1);
}

void SkillEntity::AddPlayDoubleTime() {
  if (mPlayerDoubleTime < std::numeric_limits<int32_t>::max()) ++mPlayerDoubleTime;
  // A negative remainder counts as 0 and the sum is made in 64 bits. With 1200000 ms left, a video
  // gives 4800000 ms, which is 80 minutes.
  const int64_t sum = static_cast<int64_t>(std::max<int32_t>(mDoubleEarningsTime, 0)) + kDoubleIncomePerVideoMs;
  mDoubleEarningsTime = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

std::string SkillEntity::SillDataToString() const {
  return "一" + std::to_string(skill_1) + "二" + std::to_string(skill_2) + "三" + std::to_string(skill_3) + "四" +
         std::to_string(skill_4);
}

}  // namespace Game::Scripts::Entity
