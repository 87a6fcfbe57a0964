/*
 * Times a buff and passes on its ticks and its end. InitFromCsv copies the row, and Reset turns
 * its milliseconds into the seconds that JumpBuff and CdBuffGo count down. When a timer falls
 * below 0, the registered handlers run first and then the carrier's own method, which does the
 * work on the unit.
 */
#include "data/Entity/WizardBuffEntity.h"

#include <string>

#include "data/Entity/RowFill.h"
#include "data/Entity/WizardEntity.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {

using Framework::Utilities::Logger;

void WizardBuffEntity::InitFromCsv(const Framework::DataConfig::CsvBuff* tBuff) {
  if (tBuff) {
    if (Logger::IsDebug) {
      Logger::Info(tBuff->ToString());
      Logger::Info(std::to_string(tBuff->buffId) + "    " + std::to_string(tBuff->cdBuff) + "    " +
                   std::to_string(tBuff->jumpTime) + "  " + std::to_string(tBuff->regrowth));
    }
    FillAttributes(*tBuff, *this);
    buffId = tBuff->buffId;
    effectMyself = tBuff->effectMyself;
    typeBuff = tBuff->typeBuff;
    cdBuff = tBuff->cdBuff;
    jumpTime = tBuff->jumpTime;
    regrowth = tBuff->regrowth;
  }
  Reset();
}

void WizardBuffEntity::Reset() {
  cdNow = static_cast<float>(cdBuff) / 1000.0f;
  jumpNow = static_cast<float>(jumpTime) / 1000.0f;
}

void WizardBuffEntity::JumpBuff(float deltaTime) {
  if (jumpTime <= 0) return;
  jumpNow -= deltaTime;
  // With jumpTime 1000 and steps of 0.4 the timer goes 0.6, 0.2, -0.2, so the tick comes on the
  // third step. A step gives at most one tick, however long it is.
  if (jumpNow >= 0) return;
  jumpNow = static_cast<float>(jumpTime) / 1000.0f;
  if (Logger::IsDebug) Logger::Info("跳一下伤害 " + std::to_string(jumpTime));
  JumpBuffExecute();
}

void WizardBuffEntity::JumpBuffExecute() {
  if (typeBuff == kDamageOverTime) {
    for (auto& h : OnJumpHurt)
      if (h) h(*this);
    if (carrier_) carrier_->OnJumpHurt(*this);
  } else if (typeBuff == kHealOverTime) {
    for (auto& h : OnJumpTime)
      if (h) h(*this);
    if (carrier_) carrier_->OnJumpTime(*this);
  }
}

void WizardBuffEntity::CdBuffGo(float deltaTime) {
  cdNow -= deltaTime;
  if (cdNow < 0) CdBuffGoExecute();
}

void WizardBuffEntity::CdBuffGoExecute() {
  for (auto& h : OnCdOver)
    if (h) h(*this);
  // Read after the handlers, since one of them may have removed the buff from its unit, which sets
  // carrier_ to null.
  if (carrier_) carrier_->OnBuffCdOver(*this);
}

}  // namespace Game::Scripts::Entity
