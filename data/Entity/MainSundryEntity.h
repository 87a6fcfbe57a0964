#pragma once
// Counters and timers that belong to no other entity: dungeon entries left today, chest cooldowns,
// exchanges left, the level breakthrough wait, the stamina countdown and chest statistics.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

enum class TreasureBoxType : int { None = 0, Mu = 1, Yin = 2, Jin = 3 };

class MainSundryEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(MainSundryEntity)

  void registerByLocal() override;
  // Loads, then the daily reset: a stored day key before today's resets the day's counters. A
  // stored key after today's (the clock was set forward, then back) is taken back to today
  // without a reset, so the resets are not locked until that day comes round.
  void initByLocal(const std::string& key) override;

  // Dungeon entries left today by tower type: 2 guard, 3 trial, 4 tower, 5 GuMu; 0 for others.
  int GetCanUseTimeByTowerType(int towerType) const;
  void SetCanUseTimeByTowerType(int towerType, int time);
  // True while the dungeon of tower id `Index` is locked (callers negate it).
  bool GetIsCanUse_fb(int Index) const;
  // The dungeon's lock text; empty for an id outside the dungeon ranges.
  std::string GetNotUseTip_fb(int Index) const;
  bool GetIsCanUse_bx();
  bool GetIsCanUse_JH();
  // Chest red dot: any chest ready.
  bool GetReTip_bx();
  // All three chest cooldowns running.
  bool IsAllGetTime() const;
  int32_t GetBaoXiangLeaveTime(TreasureBoxType type) const;
  // A negative time stores 0.
  void SetBaoXianLeaveTime(TreasureBoxType type, int32_t time);
  // Pays one golden key and cuts the key time ("Box_GoldenKey" param5[0]) from every chest.
  // False, and nothing paid or cut, without a key or without that rule.
  bool SetBaoXianLeaveTimeByTicket();
  // After a rewarded video: the key time off every chest; false without the rule.
  bool SetBaoXianLeaveTimeByPlay();
  // One chest opened: here and in the quest record's goal and today's counters.
  void AddOpenBoxTimeByType(TreasureBoxType type);
  void SetIndex_bx(int Index) { baoxiangIndex = Index; }
  void SetMaxContinuousHurt(int maxHurt) { maxContinuousHurt = maxHurt; }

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
  int32_t* Chest(TreasureBoxType type);
};

}  // namespace Game::Scripts::Entity
