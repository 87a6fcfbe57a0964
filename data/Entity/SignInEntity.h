#pragma once
// The daily sign-in state. The day logic keeps two plain preferences beside the entity,
// "lastLogin" (the local date as eight digits) and "continuousLoginNum".
#include <cstdint>
#include <string>

#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

class SignInEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(SignInEntity)

  static constexpr const char* continuousLoginNum = "continuousLoginNum";
  static constexpr const char* lastLogin = "lastLogin";

  void registerByLocal() override { signInNum = 0; }
  void UpSignInNum(int32_t num) { signInNum = num; }

  // Calendar days from the stored "lastLogin" to today: 0 on the same day, negative when the
  // clock was set back. Missing or blank: a new player, so a reward waits and the answer is 0.
  // A damaged value is logged and answers 1, a new day.
  int CheckLastLogin();
  void ContinuousDaysAdd();
  int32_t GetContinuousLoginNum() const;
  // The daily step, run whenever the chapter screen opens. The day counter, "lastLogin" and this
  // entity (with `isAward`) are written in one transaction, so a crash can neither grant a day
  // twice nor lose it.
  void UpSignIn();
  // Whether the sign-in feature is open (coefficient row "Function_LoginGame"); sets `CanTip_qd`
  // when it is not.
  bool GetIsCanUse_signIn();

  int32_t signInNum = 0;
  std::string CanTip_qd;
  bool isAward = false;
  int32_t continuousLoginNums = 0;
};

// "yyyyMMdd" as a day key (year * 10000 + month * 100 + day); false unless it is exactly eight
// digits naming a real date.
bool ParseLoginDate(const std::string& text, int& dayKey);
// Whole days from one day key to another (negative when `to` is earlier).
int DaysBetween(int fromKey, int toKey);

}  // namespace Game::Scripts::Entity
