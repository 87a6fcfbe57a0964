/*
 * Loads the player's counters and millisecond timers, refills the daily allowances when the day
 * key moves on, and lets the timers run down. Loading checks the allowances for negative values
 * before it compares days. The one-second tick, the time away, the golden key and the rewarded
 * video all reach the chest cooldowns through CutBaoXiangTime, which stops at 0. Dungeon locks are
 * worked out from the main-line progress on each call, and an opened chest is also reported to the
 * lobby's quest entity.
 */
#include "data/Entity/MainSundryEntity.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/StoreDamage.h"
#include "data/Entity/DayKey.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/UnlockTest.h"
#include "data/Manager/ItemManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {
namespace {

// The daily entries of a dungeon line: the dailyNum of its first tower (0, logged, when missing).
int32_t DailyEntries(int towerId) {
  if (const auto* row = Framework::DataConfig::DataManager::Instance()->GetTowerById(towerId)) return row->dailyNum;
  Framework::Utilities::Logger::Error("Tower " + std::to_string(towerId) + " is missing; its dungeon gets no entries");
  return 0;
}

// Subtracts in 64 bits because a negative value with a very large cut, such as -10 less
// 2147483647, does not fit in 32. A value of 500 cut by 1000 gives 0.
int32_t CutFloor(int32_t value, int32_t cut) {
  return static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(value) - cut));
}

}  // namespace

const Framework::DataSource::Persist<MainSundryEntity>& MainSundryEntity::Schema() {
  using S = MainSundryEntity;
  // Built on the first call and shared by all instances. A new data member needs its own
  // GAME_FIELD entry to be part of the schema.
  static const auto schema = Framework::DataSource::Persist<S>()
      GAME_FIELD(S, canUseTimeShiLian) GAME_FIELD(S, canUseTimeShouWei) GAME_FIELD(S, canUseTimeGuMu)
      GAME_FIELD(S, canUseTimeZhenMoTa) GAME_FIELD(S, timeMuBaoXiang) GAME_FIELD(S, timeYinBaoXiang)
      GAME_FIELD(S, timeJinBaoXiang) GAME_FIELD(S, maxContinuousHurt) GAME_FIELD(S, timePlayerUpgradeTime)
      GAME_FIELD(S, addPlayerPowerTime) GAME_FIELD(S, nNeedTupo) GAME_FIELD(S, nMaxZhonMoLevel)
      GAME_FIELD(S, maxOpenBoxMu) GAME_FIELD(S, maxOpenBoxYin) GAME_FIELD(S, maxOpenBoxJin) GAME_FIELD(S, redTip_bx)
      GAME_FIELD(S, CanTip_bx) GAME_FIELD(S, CanTip_jh) GAME_FIELD(S, maxDH_1) GAME_FIELD(S, maxDH_2)
      GAME_FIELD(S, maxDH_3) GAME_FIELD(S, maxDH_4) GAME_FIELD(S, mDay) GAME_FIELD(S, baoxiangIndex)
      GAME_FIELD(S, rewardList_bx) GAME_FIELD(S, isFuBenGame);
  return schema;
}

void MainSundryEntity::ResetDaily() {
  maxDH_1 = maxDH_2 = maxDH_3 = 5;
  maxDH_4 = 2;
  // The four ids fall into the four ranges of DungeonRule, one each, so entries and locks speak of
  // the same dungeon lines. A missing row leaves that line with 0 entries for the day.
  canUseTimeShiLian = DailyEntries(30005);
  canUseTimeShouWei = DailyEntries(30056);
  canUseTimeGuMu = DailyEntries(30101);
  canUseTimeZhenMoTa = DailyEntries(40001);
  // Stamping the day is what stops another load on the same day from refilling the allowances.
  mDay = TodayKey();
}

void MainSundryEntity::registerByLocal() {
  ResetDaily();
  nNeedTupo = false;
  timePlayerUpgradeTime = 0;
  // A cooldown of 0 means ready, so a new player can open all three chests at once.
  timeMuBaoXiang = timeYinBaoXiang = timeJinBaoXiang = 0;
  maxContinuousHurt = 0;
  nMaxZhonMoLevel = 0;
  maxOpenBoxMu = maxOpenBoxYin = maxOpenBoxJin = 0;
}

void MainSundryEntity::initByLocal(const std::string& key) {
  UnitEntity::initByLocal(key);
  // Uses left today: a negative one is damage (the daily reset below may refill it anyway).
  using Framework::DataSource::StoreDamage;
  const std::pair<int32_t*, const char*> left[] = {
      {&canUseTimeShiLian, "canUseTimeShiLian"}, {&canUseTimeShouWei, "canUseTimeShouWei"},
      {&canUseTimeGuMu, "canUseTimeGuMu"},       {&canUseTimeZhenMoTa, "canUseTimeZhenMoTa"},
      {&maxDH_1, "maxDH_1"}, {&maxDH_2, "maxDH_2"}, {&maxDH_3, "maxDH_3"}, {&maxDH_4, "maxDH_4"}};
  for (const auto& [field, name] : left) StoreDamage::NotNegative(*field, unitName, name);
  const int today = TodayKey();
  // A key of 0 or less is no usable day. Going on would pull mDay back to it, and the next load
  // with a proper key would then refill the allowances.
  if (today <= 0) return;
  if (mDay < today)
    ResetDaily();
  else if (mDay > today)
    mDay = today;
}

int MainSundryEntity::GetCanUseTimeByTowerType(int towerType) const {
  switch (towerType) {
    case 2: return canUseTimeShouWei;
    case 3: return canUseTimeShiLian;
    case 4: return canUseTimeZhenMoTa;
    case 5: return canUseTimeGuMu;
    default: return 0;
  }
}

// Shares its type numbers with GetCanUseTimeByTowerType, so the two switches must change together.
// A type outside 2 to 5 is dropped.
void MainSundryEntity::SetCanUseTimeByTowerType(int towerType, int time) {
  switch (towerType) {
    case 2: canUseTimeShouWei = time; break;
    case 3: canUseTimeShiLian = time; break;
    case 4: canUseTimeZhenMoTa = time; break;
    case 5: canUseTimeGuMu = time; break;
    default: break;
  }
}

namespace {

// The unlock rule of a dungeon tower id; null outside the four ranges.
const char* DungeonRule(int index) {
  // Both ends are inclusive and the ranges join without gaps from 30000 to 50000: 30049 still
  // belongs to the first rule, 30050 to the second.
  if (index >= 30000 && index <= 30049) return "Function_FuBen1";
  if (index >= 30050 && index <= 30099) return "Function_FuBen2";
  if (index >= 30100 && index <= 39999) return "Function_FuBen3";
  if (index >= 40000 && index <= 50000) return "Function_FuBen4";
  return nullptr;
}

// The main-line tower a dungeon rule names; null when the rule or the tower is missing.
const Framework::DataConfig::CsvTower* DungeonTower(const char* rule) {
  const auto& dm = *Framework::DataConfig::DataManager::Instance();
  const auto* coef = rule ? dm.GetCoefById(rule) : nullptr;
  // param1 holds the tower id, so 0 or less names no tower.
  if (!coef || coef->param1 <= 0) return nullptr;
  return dm.GetTowerById(coef->param1);
}

}  // namespace

// Progress must be past the named tower, not just at it. If the rule names chapter 2, level 10,
// the dungeon is still locked at 2-10 and opens at 2-11 or 3-1. A missing rule, tower or progress
// counts as locked.
bool MainSundryEntity::GetIsCanUse_fb(int Index) const {
  const auto* tower = DungeonTower(DungeonRule(Index));
  if (!tower) return true;
  const auto* current = UnlockTest::CurrentMainLine();
  if (!current) return true;
  const bool passed = current->section > tower->section ||
                      (current->section == tower->section && current->groupTower > tower->groupTower);
  return !passed;
}

// Does not look at progress, so it gives the text for an open dungeon too. An id in range whose
// rule or tower is missing gets a "coming soon" text instead of a level.
std::string MainSundryEntity::GetNotUseTip_fb(int Index) const {
  const char* rule = DungeonRule(Index);
  if (!rule) return "";
  const auto* tower = DungeonTower(rule);
  if (!tower) return "正在玩命开放中，敬请期待";
  return "通过主线关卡第" + std::to_string(tower->section) + "章-第" + std::to_string(tower->groupTower) + "关解锁";
}

bool MainSundryEntity::GetIsCanUse_bx() { return UnlockTest::CheckForPlayer("Function_Shop", CanTip_bx); }
bool MainSundryEntity::GetIsCanUse_JH() { return UnlockTest::CheckForPlayer("Function_JiangHu", CanTip_jh); }

bool MainSundryEntity::GetReTip_bx() {
  redTip_bx = timeMuBaoXiang <= 0 || timeYinBaoXiang <= 0 || timeJinBaoXiang <= 0;
  return redTip_bx;
}

// The exact opposite of the test in GetReTip_bx, but it leaves redTip_bx alone.
bool MainSundryEntity::IsAllGetTime() const { return timeMuBaoXiang > 0 && timeYinBaoXiang > 0 && timeJinBaoXiang > 0; }

// The single place that ties a chest type to its cooldown. For None it gives null, which the
// getter turns into 0 and the setter ignores.
int32_t* MainSundryEntity::Chest(TreasureBoxType type) {
  switch (type) {
    case TreasureBoxType::Mu: return &timeMuBaoXiang;
    case TreasureBoxType::Yin: return &timeYinBaoXiang;
    case TreasureBoxType::Jin: return &timeJinBaoXiang;
    default: return nullptr;
  }
}

int32_t MainSundryEntity::GetBaoXiangLeaveTime(TreasureBoxType type) const {
  // The cast only lets the const getter share Chest; nothing is written through the pointer.
  const int32_t* time = const_cast<MainSundryEntity*>(this)->Chest(type);
  return time ? *time : 0;
}

void MainSundryEntity::SetBaoXianLeaveTime(TreasureBoxType type, int32_t time) {
  if (int32_t* slot = Chest(type)) *slot = std::max(time, 0);
}

namespace {

// The golden key's time cut; 0, logged, when the rule is missing.
int32_t KeyTime() {
  const auto* coef = Framework::DataConfig::DataManager::Instance()->GetCoefById("Box_GoldenKey");
  // The list is tested for being empty before its first element is read.
  if (!coef || coef->param5.empty() || coef->param5[0] <= 0) {
    Framework::Utilities::Logger::Error("Box_GoldenKey is missing or has no key time; the chests keep their cooldowns");
    return 0;
  }
  return coef->param5[0];
}

}  // namespace

bool MainSundryEntity::SetBaoXianLeaveTimeByTicket() {
  // The rule is read before the key is paid, so a missing rule costs nothing.
  const int32_t cut = KeyTime();
  if (cut <= 0) return false;
  // The key and the shortened cooldowns land together.
  Framework::DataSource::Ledger::Action key("golden key");
  auto* items = ::Game::Scripts::Game::Manager::ItemManager::Instance();
  // A failed payment returns before any cooldown is touched.
  if (!items || !items->CutPlayerCoinByItemID(1005, 1)) return false;
  CutBaoXiangTime(cut);
  return true;
}

// The same cut as with the key, but nothing is paid, so no ledger action is opened.
bool MainSundryEntity::SetBaoXianLeaveTimeByPlay() {
  const int32_t cut = KeyTime();
  if (cut <= 0) return false;
  CutBaoXiangTime(cut);
  return true;
}

// Each opening feeds separate counts: the one here answers quest codes 302 to 304, the quest
// entity's daily ones 9 to 11, and its goal ones 428 to 430. Without a quest entity only the count
// here grows.
void MainSundryEntity::AddOpenBoxTimeByType(TreasureBoxType type) {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  MainQuestEntity* quest = ds ? ds->mainQuest() : nullptr;
  switch (type) {
    case TreasureBoxType::Mu:
      ++maxOpenBoxMu;
      // The comma keeps both increments under the null test.
      if (quest) ++quest->kaibaoxiang_mu, ++quest->mMuBaoXiangDayTime;
      break;
    case TreasureBoxType::Yin:
      ++maxOpenBoxYin;
      if (quest) ++quest->kaibaoxiang_yin, ++quest->mYinBaoXiangDayTime;
      break;
    case TreasureBoxType::Jin:
      ++maxOpenBoxJin;
      if (quest) ++quest->kaibaoxiang_jin, ++quest->mJinBaoXiangDayTime;
      break;
    default: break;
  }
}

void MainSundryEntity::CutBaoXiangTime(int32_t cutTime) {
  if (cutTime <= 0) return;
  timeMuBaoXiang = CutFloor(timeMuBaoXiang, cutTime);
  timeYinBaoXiang = CutFloor(timeYinBaoXiang, cutTime);
  timeJinBaoXiang = CutFloor(timeJinBaoXiang, cutTime);
}

void MainSundryEntity::CutPlayerUpgradeTime(int32_t time) {
  if (time <= 0) return;
  auto* lobby = Framework::DataSource::LobbyDS::Existing();
  const PlayerEntity* player = lobby ? lobby->mainPlayer() : nullptr;
  // At level 20 the wait runs down; at level 21 it stands still, and without a player too.
  if (!player || player->lvPlayer % 10 != 0) return;
  timePlayerUpgradeTime = CutFloor(timePlayerUpgradeTime, time);
}

void MainSundryEntity::CutPlayerAddPowerTime() {
  // The field is unsigned, so subtracting from less than 1000 would wrap to a huge time; 1000 or
  // less becomes 0.
  addPlayerPowerTime = addPlayerPowerTime > 1000 ? addPlayerPowerTime - 1000 : 0;
}

void MainSundryEntity::OnTimerCut1000() {
  CutBaoXiangTime(1000);
  CutPlayerUpgradeTime(1000);
  CutPlayerAddPowerTime();
}

int32_t MainSundryEntity::CutOfflineTime(int64_t milliseconds) {
  // Clamped while still 64-bit, because narrowing first could wrap. Thirty days are 2592000000 ms
  // and count as 2147483647, a little under 25 days; -5000 counts as 0.
  const auto used = static_cast<int32_t>(
      std::clamp<int64_t>(milliseconds, 0, std::numeric_limits<int32_t>::max()));
  CutBaoXiangTime(used);
  CutPlayerUpgradeTime(used);
  // The stamina countdown is not cut here, unlike in the one-second tick; the caller gets the
  // milliseconds used.
  return used;
}

}  // namespace Game::Scripts::Entity
