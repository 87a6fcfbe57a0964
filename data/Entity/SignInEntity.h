#pragma once
// The daily sign-in state. The day logic keeps three plain preferences beside the entity,
// "lastLogin" (the local date as eight digits), "continuousLoginNum" and "signInDays".
//
// A day counts once. "lastLogin" follows the clock, back as well as forward, so a date stored
// under a clock set far ahead does not refuse the real days that follow. "signInDays" keeps the
// recent days the step ran on: a day is new only when it lies after every one of them that is
// not ahead of it, so putting a clock right after setting it back (or forward again after
// setting it ahead) never makes a day that has counted count again.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

class SignInEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(SignInEntity)

  static constexpr const char* continuousLoginNum = "continuousLoginNum";
  static constexpr const char* lastLogin = "lastLogin";
  static constexpr const char* signInDays = "signInDays";
  // How many recent days "signInDays" keeps (the latest ones).
  static constexpr size_t kRecentDays = 31;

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
// Whether `today` is a new sign-in day after the days in `seen`: it lies after the latest of them
// that is not after it. None at or before it (every day seen lies ahead): no new day.
bool IsNewSignInDay(const std::vector<int>& seen, int today);

}  // namespace Game::Scripts::Entity
