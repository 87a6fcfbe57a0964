#include "data/Entity/MainSundryEntity.h"

#include <algorithm>
#include <limits>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/DayKey.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {
namespace {

// The daily entries of a dungeon line: the dailyNum of its first tower (0, logged, when missing).
int32_t DailyEntries(int towerId) {
  if (const auto* row = Framework::DataConfig::DataManager::Instance()->GetTowerById(towerId)) return row->dailyNum;
  Framework::Utilities::Logger::Error("Tower " + std::to_string(towerId) + " is missing; its dungeon gets no entries");
  return 0;
}

int32_t CutFloor(int32_t value, int32_t cut) {
  return static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(value) - cut));
}

}  // namespace

const Framework::DataSource::Persist<MainSundryEntity>& MainSundryEntity::Schema() {
  using S = MainSundryEntity;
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
  canUseTimeShiLian = DailyEntries(30005);
  canUseTimeShouWei = DailyEntries(30056);
  canUseTimeGuMu = DailyEntries(30101);
  canUseTimeZhenMoTa = DailyEntries(40001);
  mDay = TodayKey();
}

void MainSundryEntity::registerByLocal() {
  ResetDaily();
  nNeedTupo = false;
  timePlayerUpgradeTime = 0;
  timeMuBaoXiang = timeYinBaoXiang = timeJinBaoXiang = 0;
  maxContinuousHurt = 0;
  nMaxZhonMoLevel = 0;
  maxOpenBoxMu = maxOpenBoxYin = maxOpenBoxJin = 0;
}

void MainSundryEntity::initByLocal(const std::string& key) {
  UnitEntity::initByLocal(key);
  if (mDay < TodayKey()) ResetDaily();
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
  if (!player || player->lvPlayer % 10 != 0) return;
  timePlayerUpgradeTime = CutFloor(timePlayerUpgradeTime, time);
}

void MainSundryEntity::CutPlayerAddPowerTime() {
  addPlayerPowerTime = addPlayerPowerTime > 1000 ? addPlayerPowerTime - 1000 : 0;
}

void MainSundryEntity::OnTimerCut1000() {
  CutBaoXiangTime(1000);
  CutPlayerUpgradeTime(1000);
  CutPlayerAddPowerTime();
}

int32_t MainSundryEntity::CutOfflineTime(int64_t milliseconds) {
  const auto used = static_cast<int32_t>(
      std::clamp<int64_t>(milliseconds, 0, std::numeric_limits<int32_t>::max()));
  CutBaoXiangTime(used);
  CutPlayerUpgradeTime(used);
  return used;
}

}  // namespace Game::Scripts::Entity
