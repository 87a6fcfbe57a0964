#include "data/Entity/SignInEntity.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>

#include "data/DataSource/Ledger.h"
#include "data/DataSource/SettingManager.h"
#include "data/Entity/DayKey.h"
#include "data/Entity/UnlockTest.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {

using Framework::DataSource::SettingManager;
using Framework::Utilities::Logger;

const Framework::DataSource::Persist<SignInEntity>& SignInEntity::Schema() {
  using S = SignInEntity;
  static const auto schema = Framework::DataSource::Persist<S>()
      GAME_FIELD(S, signInNum) GAME_FIELD(S, CanTip_qd) GAME_FIELD(S, isAward) GAME_FIELD(S, continuousLoginNums);
  return schema;
}

namespace {

// The day counter only grows; at the top of its type it stays there rather than wrap negative.
int32_t OneMore(int32_t count) { return count == INT32_MAX ? count : count + 1; }

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::string EightDigits(int dayKey) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08d", dayKey);
  return buf;
}

// The recent days of "signInDays" (comma-separated eight-digit dates). An entry that is no date
// is left out and logged once; the list is only a guard, so a damaged one costs nothing but it.
std::vector<int> ReadRecentDays(const std::string& text) {
  std::vector<int> days;
  std::stringstream in(text);
  bool damaged = false;
  for (std::string entry; std::getline(in, entry, ',');) {
    int key = 0;
    if (ParseLoginDate(entry, key))
      days.push_back(key);
    else
      damaged = true;
  }
  if (damaged)
    Logger::Error("Sign-in days \"" + text + "\" are partly damaged; the readable ones are kept");
  return days;
}

// `days` with `today` added, the latest kRecentDays of them, as the preference's text.
std::string RecentDaysText(std::vector<int> days, int today) {
  days.push_back(today);
  std::sort(days.begin(), days.end(), std::greater<>());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  if (days.size() > SignInEntity::kRecentDays) days.resize(SignInEntity::kRecentDays);
  std::string text;
  for (int key : days) text += (text.empty() ? "" : ",") + EightDigits(key);
  return text;
}

}  // namespace

bool ParseLoginDate(const std::string& text, int& dayKey) {
  if (text.size() != 8) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const int y = std::stoi(text.substr(0, 4)), m = std::stoi(text.substr(4, 2)), d = std::stoi(text.substr(6, 2));
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  dayKey = y * 10000 + m * 100 + d;
  return true;
}

int DaysBetween(int fromKey, int toKey) {
  auto days = [](int key) { return DaysFromCivil(key / 10000, key / 100 % 100, key % 100); };
  return static_cast<int>(days(toKey) - days(fromKey));
}

bool IsNewSignInDay(const std::vector<int>& seen, int today) {
  int latest = 0;
  for (int key : seen)
    if (key <= today) latest = std::max(latest, key);
  return latest > 0 && today > latest;
}

int SignInEntity::CheckLastLogin() {
  auto blank = [](const std::string& t) { return t.find_first_not_of(" \t\r\n") == std::string::npos; };
  SettingManager* settings = SettingManager::Instance();
  std::string text = settings->GetString(lastLogin, "");
  if (blank(text)) {
    // A value of another type reads as blank text; it is damaged, not a new player's.
    text = settings->ValueText(lastLogin);
    if (blank(text)) {
      isAward = true;
      return 0;
    }
    Logger::Error("Sign-in date \"" + text + "\" is not text; today counts as a new sign-in day");
    return 1;
  }
  int last = 0;
  if (!ParseLoginDate(text, last)) {
    // A damaged date cannot say which day it was; the player gets the day rather than lose it.
    Logger::Error("Sign-in date \"" + text + "\" is damaged; today counts as a new sign-in day");
    return 1;
  }
  return DaysBetween(last, TodayKey());
}

void SignInEntity::ContinuousDaysAdd() {
  SettingManager::Instance()->SetInt(continuousLoginNum, OneMore(GetContinuousLoginNum()));
}

int32_t SignInEntity::GetContinuousLoginNum() const { return SettingManager::Instance()->GetInt(continuousLoginNum, 0); }

void SignInEntity::UpSignIn() {
  const int today = TodayKey();
  if (today <= 0) {
    Logger::Error("Sign-in without a clock; nothing is counted");
    return;
  }
  // The day, its counter and the waiting reward land together.
  Framework::DataSource::Ledger::Action day("sign-in day");
  SettingManager* settings = SettingManager::Instance();
  int last = 0;
  const bool dated = ParseLoginDate(settings->GetString(lastLogin, ""), last);
  // Logs a damaged date, and marks a new player's first reward.
  const int days = CheckLastLogin();
  std::vector<int> seen = ReadRecentDays(settings->GetString(signInDays, ""));
  if (dated) seen.push_back(last);
  // Without a readable date the day is a new player's (not counted) or a damaged date's (counted).
  const bool newDay = dated ? IsNewSignInDay(seen, today) : days > 0;
  int32_t count = GetContinuousLoginNum();
  if (newDay) {
    count = OneMore(count);
    isAward = true;
  } else if (days < 0) {
    Logger::Warning("The clock is " + std::to_string(-days) +
                    " day(s) behind the last sign-in; no new day, and the sign-in date follows the clock");
  }
  continuousLoginNums = OneMore(count) == 8 ? 0 : OneMore(count);
  signInNum = continuousLoginNums;

  auto* ledger = Framework::DataSource::Ledger::Current();
  if (!ledger) return;
  ledger->Set(continuousLoginNum, count);
  ledger->Set(lastLogin, EightDigits(today));
  ledger->Set(signInDays, RecentDaysText(std::move(seen), today));
  if (!day.Close()) Logger::Error("Saving the sign-in day failed; the next save writes it");
}

bool SignInEntity::GetIsCanUse_signIn() { return UnlockTest::CheckForPlayer("Function_LoginGame", CanTip_qd); }

}  // namespace Game::Scripts::Entity
