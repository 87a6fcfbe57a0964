#include "data/Entity/SkillEntity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/DayKey.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/TiaoXiEntity.h"
#include "engine/core/Engine.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {
namespace {

constexpr int kJadeItem = 1001;
constexpr int kMagicItem = 1003;
constexpr float kLevelBonusSpanMs = 28800000.0f;  // eight hours
// An interval the breathing tracks shorten to nothing would divide by zero (or pay a negative
// amount); one second is the floor, as for the online timer.
constexpr float kMinIntervalMs = 1000.0f;

PlayerEntity* Player() {
  auto* lobby = Framework::DataSource::LobbyDS::Existing();
  return lobby ? lobby->mainPlayer() : nullptr;
}

const TiaoXiEntity* Tracks() {
  auto* lobby = Framework::DataSource::LobbyDS::Existing();
  return lobby ? lobby->tiaoxiEntity() : nullptr;
}

// Truncated toward zero and kept within 0 .. the 32-bit maximum (a float beyond it would not
// convert at all).
int32_t ToAmount(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

// One interval's output of a slot: the current row's amount as jade or cultivation.
void SlotOutput(const SkillInfo& slot, float& jade, float& magic) {
  jade = magic = 0.0f;
  const auto* row = slot.mCsvSkill();
  if (!row || row->outputNum <= 0) return;
  if (row->outputItemId == kJadeItem) jade = static_cast<float>(row->outputNum);
  if (row->outputItemId == kMagicItem) magic = static_cast<float>(row->outputNum);
}

}  // namespace

const Framework::DataSource::Persist<SkillEntity>& SkillEntity::Schema() {
  static const auto schema = [] {
    Framework::DataSource::Persist<SkillEntity> p;
    using S = SkillEntity;
    p.Add("MCurrentLeadSkillType", &S::MCurrentLeadSkillType)
        .Add("mSkillTypeInfo", &S::mSkillTypeInfo)
        .Add("mOfflineStartTime", &S::mOfflineStartTime)
        .Add("mPlayerPowerTime", &S::mPlayerPowerTime)
        .Add("mPlayerDaZuoTime", &S::mPlayerDaZuoTime)
        .Add("mPlayerDoubleTime", &S::mPlayerDoubleTime)
        .Add("mDoubleEarningsTime", &S::mDoubleEarningsTime)
        .Add("maxDayKillNum", &S::maxDayKillNum)
        .Add("maxAllKillNum", &S::maxAllKillNum)
        .Add("maxUpgradeTime", &S::maxUpgradeTime)
        .Add("maxSkillLv", &S::maxSkillLv)
        .Add("skill_1", &S::skill_1)
        .Add("skill_2", &S::skill_2)
        .Add("skill_3", &S::skill_3)
        .Add("skill_4", &S::skill_4)
        .Add("redTip_skill", &S::redTip_skill)
        .Add("CanTip_sf", &S::CanTip_sf)
        .Add("currentDay", &S::currentDay)
        .Add("AutoMake", &S::AutoMake);
    return p;
  }();
  return schema;
}

void SkillEntity::registerByLocal() {
  // The offline start is kept as UTC milliseconds: it reads back to the same moment.
  engine::Engine* eng = engine::Engine::Current();
  mOfflineStartTime = eng ? eng->clock().NowUtcMs() : 0;
  MCurrentLeadSkillType = LeadSkillType::JinZhan;
  currentDay = TodayKey();
  mSkillTypeInfo.clear();
  for (int school = 1; school <= 4; ++school) {
    mSkillTypeInfo.push_back(SkillTypeInfo::Create(static_cast<LeadSkillType>(school)));
  }
  StoreFightBlocks();
  AutoMake = true;
}

void SkillEntity::initByLocal(const std::string& key) {
  UnitEntity::initByLocal(key);
  StoreFightBlocks();
  const int today = TodayKey();
  if (today <= 0) return;
  if (currentDay < today) {
    maxDayKillNum = 0;
    mPlayerPowerTime = 0;
    mPlayerDaZuoTime = 0;
    mPlayerDoubleTime = 0;
    currentDay = today;
  } else if (today > 0 && currentDay > today) {
    // Saved under a clock set forward: today's counts stand, and the next real day resets them
    // instead of that future date.
    currentDay = today;
  }
}

SkillTypeInfo* SkillEntity::GetInfoByLeadSkillType(LeadSkillType type) {
  const int index = static_cast<int>(type) - 1;
  if (index < 0 || index >= static_cast<int>(mSkillTypeInfo.size())) return nullptr;
  return &mSkillTypeInfo[static_cast<size_t>(index)];
}

void SkillEntity::SetCurrentLeadSkillType(LeadSkillType skillType) {
  MCurrentLeadSkillType = skillType;
  StoreFightBlocks();
}

void SkillEntity::PaySlot(int index) {
  SkillTypeInfo* school = GetCurrentSkillTypeInfo();
  if (!school) return;
  const SkillEarnings& out = school->GetEarningsByTime(index);
  int32_t jade = out.jadeNum, magic = out.magicNum;
  if (mDoubleEarningsTime > 0) {
    jade = SaturatingAdd(jade, jade);
    magic = SaturatingAdd(magic, magic);
  }
  PlayerEntity* player = Player();
  if (!player) return;
  // The player record refuses negative amounts itself.
  player->AddCoinMagic(magic);
  player->AddCoinJade(jade);
}

void SkillEntity::SumEarnings(int64_t milliseconds, float& jade, float& magic) const {
  jade = magic = 0.0f;
  const int index = static_cast<int>(MCurrentLeadSkillType) - 1;
  if (index < 0 || index >= static_cast<int>(mSkillTypeInfo.size())) return;
  const SkillTypeInfo* school = &mSkillTypeInfo[static_cast<size_t>(index)];
  const float span = static_cast<float>(std::max<int64_t>(milliseconds, 0));
  const TiaoXiEntity* tracks = Tracks();
  float intervals[4];
  for (size_t i = 0; i < 4; ++i) {
    float interval = static_cast<float>(school->mIntervalTime);
    if (tracks && i < tracks->tiaoxiList.size()) {
      const auto& row = tracks->tiaoxiList[i].mCsvTiaoxi;
      // Summed as floats: two large parts must not wrap round into a long interval.
      interval -= (static_cast<float>(row.trainingTimeXw) + static_cast<float>(row.trainingTimeLy)) * 1000.0f;
    }
    intervals[i] = std::max(interval, kMinIntervalMs);
  }
  // One double share for all slots, measured in slot 0's interval: only the part of the span
  // that double-income time covers is doubled, so a short span does not use up the whole of it.
  const float doubled = std::min(span, static_cast<float>(std::max<int32_t>(mDoubleEarningsTime, 0)));
  const float doubleShare = doubled / intervals[0];
  for (size_t i = 0; i < 4 && i < school->mActiveSkillLists.size(); ++i) {
    float j = 0, c = 0;
    SlotOutput(school->mActiveSkillLists[i], j, c);
    const float periods = span / intervals[i];
    jade += doubleShare * j + periods * j;
    magic += doubleShare * c + periods * c;
  }
}

SkillEarnings SkillEntity::GetEanringsByTime(int64_t milliseconds) const {
  float jade = 0, magic = 0;
  SumEarnings(milliseconds, jade, magic);
  const PlayerEntity* player = Player();
  const float level = player ? static_cast<float>(player->lvPlayer) : 0.0f;
  const float span = static_cast<float>(std::max<int64_t>(milliseconds, 0));
  const int32_t bonus = ToAmount(span / kLevelBonusSpanMs * (level * 2500.0f + 10000.0f));
  SkillEarnings earnings;
  earnings.jadeNum = SaturatingAdd(ToAmount(jade), bonus);
  earnings.magicNum = SaturatingAdd(ToAmount(magic), bonus);
  return earnings;
}

void SkillEntity::GetEanringsByPauseTime(int64_t milliseconds) {
  float jade = 0, magic = 0;
  SumEarnings(milliseconds, jade, magic);
  PlayerEntity* player = Player();
  if (!player) {
    Framework::Utilities::Logger::Error("SkillEntity: no player record; the background income is not paid");
    return;
  }
  player->AddCoinMagic(ToAmount(magic));
  player->AddCoinJade(ToAmount(jade));
}

SkillEntity::OfflineIncome SkillEntity::QuoteOfflineIncome(int64_t nowMs) const {
  OfflineIncome income;
  income.quotedAtMs = nowMs;
  income.spanMs = std::clamp<int64_t>(nowMs - mOfflineStartTime, 0, kOfflineIncomeCapMs);
  income.earnings = GetEanringsByTime(income.spanMs);
  return income;
}

SkillEarnings SkillEntity::ClaimOfflineIncome(const OfflineIncome& income, bool doubled, bool* saved) {
  // Paid, double time lowered and stamp moved in one transaction: a restart neither pays this
  // span again nor loses it.
  Framework::DataSource::Ledger::Action claim("offline income");
  SkillEarnings paid = income.earnings;
  if (doubled) {
    paid.jadeNum = SaturatingAdd(paid.jadeNum, paid.jadeNum);
    paid.magicNum = SaturatingAdd(paid.magicNum, paid.magicNum);
  }
  if (PlayerEntity* player = Player()) {
    player->AddCoinMagic(paid.magicNum);
    player->AddCoinJade(paid.jadeNum);
  } else {
    Framework::Utilities::Logger::Error("SkillEntity: no player record; the offline income is not paid");
    paid.jadeNum = paid.magicNum = 0;
  }
  const int64_t span = std::clamp<int64_t>(income.spanMs, 0, kOfflineIncomeCapMs);
  mDoubleEarningsTime = static_cast<int32_t>(std::max<int64_t>(0, mDoubleEarningsTime - span));
  // A pause, a resume or the online stamp may have moved the stamp past the quote meanwhile, and
  // the time after it is paid another way.
  Framework::DataSource::Ledger::Stamp(mOfflineStartTime, income.quotedAtMs);
  const bool ok = claim.Close();
  if (saved) *saved = ok;
  return paid;
}

void SkillEntity::CutOfflineTime(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  const auto cut = static_cast<uint32_t>(milliseconds);
  for (auto& school : mSkillTypeInfo)
    for (auto& slot : school.mActiveSkillLists)
      slot.skillUpgradeTime = slot.skillUpgradeTime > cut ? slot.skillUpgradeTime - cut : 0;
}

void SkillEntity::OnTimerCut1000() {
  for (auto& school : mSkillTypeInfo) {
    for (auto& slot : school.mActiveSkillLists) {
      const auto* row = slot.mCsvSkill();
      // The wait runs only once the slot stands on the level that needs the breakthrough.
      if (!row || row->lv % 10 != 0) continue;
      slot.skillUpgradeTime = slot.skillUpgradeTime > 1000 ? slot.skillUpgradeTime - 1000 : 0;
    }
  }
  mDoubleEarningsTime = std::max<int32_t>(0, mDoubleEarningsTime - 1000);
}

void SkillEntity::StoreFightBlocks() {
  if (SkillTypeInfo* info = GetCurrentSkillTypeInfo()) info->AddSkillFightEntity(*this);
}

}  // namespace Game::Scripts::Entity
