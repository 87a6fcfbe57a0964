#pragma once
// One buff on a battle unit: the buff row's attributes (stats, damage per tick, or in
// `attackLearn` a shield pool), its duration and its tick timer.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/Entity/Entity.h"

namespace Game::Scripts::Entity {

class WizardEntity;

class WizardBuffEntity : public Entity {
 public:
  using Handler = std::function<void(WizardBuffEntity& buff)>;

  // Kinds of buff (`typeBuff`).
  static constexpr int kStatMaxKind = 2;     // 0 to 2 (and below): stat buff
  static constexpr int kDamageOverTime = 3;  // a damage report every tick; life is not lowered
  static constexpr int kHealOverTime = 4;    // regrowth / 10000 of the carrier's hpTop every tick
  static constexpr int kStun = 5;            // the carrier cannot act; as a shield never emptied away

  // Logs the row, copies its fields and starts both timers (seconds). A null row leaves a buff
  // that expires in its first step and never ticks.
  void InitFromCsv(const Framework::DataConfig::CsvBuff* tBuff);
  void Reset();
  // One tick step: only with a tick interval; crossing below 0 restarts it (the overshoot is not
  // carried) and runs the tick.
  void JumpBuff(float deltaTime);
  void JumpBuffExecute();
  // One duration step; below 0 the expiry runs (on every step until the carrier takes it off).
  void CdBuffGo(float deltaTime);
  void CdBuffGoExecute();

  // The unit the buff lies on, null before it is laid.
  WizardEntity* Carrier() const { return carrier_; }

  int32_t buffId = 0;
  std::string nameBuff;
  std::string escBuff;
  std::string buffIcon;
  std::string effectMyself;
  std::string boneMyself;
  int32_t vertigo = 0;
  int32_t regrowth = 0;
  int32_t typeBuff = 0;
  int32_t cdBuff = 0;
  int32_t CalcType = 0;  // 1 = a flat heal; the row has no such column
  int32_t jumpTime = 0;
  int32_t infect = 0;
  int32_t ownerId = 0;
  std::string buffKey;
  float cdNow = 0;
  float jumpNow = 0;
  // Handlers of others; the carrier's own expiry and ticks run after them.
  std::vector<Handler> OnCdOver;
  std::vector<Handler> OnJumpHurt;
  std::vector<Handler> OnJumpTime;

 private:
  friend class WizardEntity;
  WizardEntity* carrier_ = nullptr;
  int32_t laidAttackLearn_ = 0;  // the shield pool taken off the carrier when the buff was laid
};

}  // namespace Game::Scripts::Entity
