#pragma once
// The player's main record: identity, level, the three currencies and their lifetime totals,
// timestamps, settings and the lead's fight unit. Its operations are the only way the currencies
// change: negative amounts and overdrafts are refused, every accepted change announces itself
// with "SyncMainPlayer", and balances and totals stop at the 32-bit maximum instead of wrapping.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSource/UnitEntity.h"
#include "data/Entity/WizardEntity.h"
#include "engine/math/Math.h"

namespace Game::Scripts::Entity {

class PlayerEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(PlayerEntity)

  PlayerEntity() = default;

  void registerByLocal() override;
  void initByLocal(const std::string& key) override;

  bool AddCoinMagic(int32_t value);
  bool CutCoinMagic(int32_t value);
  bool AddCoinJade(int32_t value);
  bool CutCoinJade(int32_t value);
  bool AddCoinPower(int32_t value);
  bool CutCoinPower(int32_t value);

  // Regenerated stamina from the idle timer.
  void AddTimeEarnings(int32_t power) { AddCoinPower(power); }
  // Stamina for time away: whole periods of the "Role_Strength" row, up to its cap.
  void AddOfflinePower(int64_t milliseconds);
  // Buys the next level with cultivation; false when there is none or it is not affordable.
  bool LevelUp();
  // Rebuilds the fight unit from unit row `id` (its own attributes only).
  void UpdateSkillWizardId(int32_t id);
  void ChangePlayerSkillType();
  // Combat power of the fight unit weighed by item 1000.
  int32_t GetMainPlayerPower() const;
  bool GetReTip_player();
  bool GetIsCanUse_js();
  void playerOnLine();
  void playerDownLine();
  void disEventSyncMainPlayerUnit() const;

  WizardEntity wizardEntity;  // not saved
  std::string playerId;
  int32_t lvPlayer = 0;
  int32_t lvExp = 0;
  int32_t coinMagic = 0;
  int32_t coinJade = 0;
  int32_t coinPower = 0;
  int32_t coinSkill = 0;
  int32_t lvTowerMain = 0;
  std::string dailyCheck;
  int32_t dailyMagic = 0;
  int32_t chestKey = 0;
  int32_t wizardIdForLv = 0;
  std::string timeCreate;
  std::string timeDownLine;
  std::string timeOnLine;
  int32_t maxCutCoinMagic = 0;
  int32_t maxCutCoinJade = 0;
  int32_t maxGetCoinMagic = 0;
  int32_t maxGetCoinJade = 0;
  std::string playerName;
  bool isShock = true;
  bool redTip_player = false;
  int32_t needVitality = 0;
  int32_t leveId = 0;
  int32_t YinDaoNum = 0;
  std::string CanTip_js;
  bool isVct = true;
  std::vector<engine::Vector3> vct_list;
  engine::Vector3 vct_signIn{0, 0, 0};
  engine::Vector3 vct_quest{0, 0, 0};
  float MusicVolume = 0;
  float SoundVolume = 0;

 private:
  int32_t CurrentSchool() const;
};

}  // namespace Game::Scripts::Entity
