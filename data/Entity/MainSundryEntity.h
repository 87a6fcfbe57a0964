#pragma once
// Counters and timers that belong to no other entity: dungeon entries left today, chest cooldowns,
// exchanges left, the level breakthrough wait, the stamina countdown and chest statistics.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

class MainSundryEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(MainSundryEntity)

  void registerByLocal() override;
  void initByLocal(const std::string& key) override;

  // Cuts `cutTime` ms from all three chest cooldowns, floored at 0.
  void CutBaoXiangTime(int32_t cutTime);
  void SetPlayerUpgradeTime(int32_t upgradeTime) { timePlayerUpgradeTime = upgradeTime; }
  // The level breakthrough wait runs only while the player's level is a multiple of 10:
  // -`time` ms, floored at 0.
  void CutPlayerUpgradeTime(int32_t time);
  void ShowAddPowerTime(uint32_t addTime) { addPlayerPowerTime = addTime; }
  // The stamina countdown -1000 ms, floored at 0.
  void CutPlayerAddPowerTime();
  // Once a second: chest cooldowns, the level breakthrough wait and the stamina countdown.
  void OnTimerCut1000();
  // Time away: the span clamped to 0 .. the 32-bit maximum of milliseconds (a clock set back
  // cuts nothing) comes off the chest cooldowns and the breakthrough wait; answers the
  // milliseconds used.
  int32_t CutOfflineTime(int64_t milliseconds);

  int32_t canUseTimeShiLian = 0;
  int32_t canUseTimeShouWei = 0;
  int32_t canUseTimeGuMu = 0;
  int32_t canUseTimeZhenMoTa = 0;
  int32_t timeMuBaoXiang = 0;
  int32_t timeYinBaoXiang = 0;
  int32_t timeJinBaoXiang = 0;
  int32_t maxContinuousHurt = 0;
  int32_t timePlayerUpgradeTime = 0;
  uint32_t addPlayerPowerTime = 0;
  bool nNeedTupo = false;
  int32_t nMaxZhonMoLevel = 0;
  int32_t maxOpenBoxMu = 0;
  int32_t maxOpenBoxYin = 0;
  int32_t maxOpenBoxJin = 0;
  bool redTip_bx = false;
  std::string CanTip_bx;
  std::string CanTip_jh;
  int32_t maxDH_1 = 0;
  int32_t maxDH_2 = 0;
  int32_t maxDH_3 = 0;
  int32_t maxDH_4 = 0;
  int32_t mDay = 0;
  int32_t baoxiangIndex = 0;
  std::vector<int> rewardList_bx;
  bool isFuBenGame = false;

 private:
  void ResetDaily();
};

}  // namespace Game::Scripts::Entity
