/*
 * Turns times, amounts and item qualities into what the player reads, and draws random digit
 * codes. Shortened amounts are divided down to a float, pass through FormatFloatPattern and get
 * their unit appended. That function works on a string of decimal digits and rounds it through
 * RoundDigits. The clock and the random numbers come from the running engine, with a local
 * substitute when there is none.
 */
#include "framework/Utilities/Utilities.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Utilities {

namespace {

// Rounds a decimal digit string (no sign, no point; `intDigits` of them before the point)
// half away from zero so that `keep` digits remain. May grow by one digit ("999" -> "1000").
void RoundDigits(std::string& digits, int& intDigits, size_t keep) {
  // With `keep` digits or fewer there is nothing to round. Otherwise the first dropped digit alone
  // decides: "1250" kept to 2 has '5' next and becomes "13".
  if (digits.size() <= keep) return;
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (!up) return;
  size_t i = keep;
  // Carries the one leftwards: a 9 turns to 0 and passes it on, any other digit absorbs it and
  // ends the work.
  while (i > 0) {
    --i;
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return;
    }
  }
  // The carry ran off the front, so the integer part gains a digit while the number of decimals
  // stays the same.
  digits.insert(digits.begin(), '1');
  ++intDigits;
}

int64_t NonNegative(int64_t sec) { return sec < 0 ? 0 : sec; }

}  // namespace

std::string Utilities::FormatFloatPattern(float value, int decimals) {
  if (!std::isfinite(value)) return "";
  if (decimals < 0) decimals = 0;
  const bool negative = value < 0;
  // Seven significant digits, as single precision is shown, in scientific form to read the
  // exponent; the exact binary value is then rounded again at the pattern's places.
  std::string sci = fmt::format("{:.16e}", std::fabs(static_cast<double>(value)));
  const size_t e = sci.find('e');
  int exponent = std::atoi(sci.c_str() + e + 1);
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  int intDigits = exponent + 1;
  RoundDigits(digits, intDigits, 7);
  // Pad so that the digit string covers the integer part and the decimals.
  if (intDigits <= 0) {
    // Zeros move the point into the string: 0.05 has exponent -2 and intDigits -1, so two zeros go
    // in front and the digits read 0|05.
    digits.insert(0, static_cast<size_t>(-intDigits) + 1, '0');
    intDigits = 1;
  }
  const size_t want = static_cast<size_t>(intDigits + decimals);
  if (digits.size() < want) digits.append(want - digits.size(), '0');
  // intDigits is passed by reference because a carry can lengthen the integer part: 99.9999 at two
  // decimals becomes "10000" with three integer digits, shown as "100".
  RoundDigits(digits, intDigits, want);
  std::string intPart = digits.substr(0, static_cast<size_t>(intDigits));
  std::string frac = digits.substr(static_cast<size_t>(intDigits));
  // An integer part of zeros disappears, so 0.05 at two decimals reads ".05". The min covers the
  // all-zero case, where the search finds nothing.
  intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  std::string out = intPart;
  if (!frac.empty()) out += "." + frac;
  if (out.empty()) out = "0";  // a "#" pattern would show nothing; an empty amount reads badly
  // A negative value that rounds to nothing stays "0" without a sign, such as -0.001 at two
  // decimals.
  if (negative && out != "0") out.insert(out.begin(), '-');
  return out;
}

std::string Utilities::FormatSecondsToString(int64_t sec) {
  sec = NonNegative(sec);
  return fmt::format("{:02}:{:02}:{:02}", sec / 3600, sec % 3600 / 60, sec % 60);
}

std::string Utilities::FormatMinuteToString(int64_t sec) {
  sec = NonNegative(sec);
  if (sec < 3600) return fmt::format("{:02}:{:02}", sec / 60, sec % 60);
  // Minutes are dropped here: 3599 s still reads "59:59", while both 3600 s and 7199 s read as one
  // hour.
  return fmt::format("{}小时", sec / 3600);
}

std::string Utilities::FormatSecondsToHours(int64_t sec) {
  sec = NonNegative(sec);
  std::string out;
  if (sec >= 3600) out = fmt::format("{}小时", sec / 3600);
  out += fmt::format("{}分钟{}秒", sec % 3600 / 60, sec % 60);
  return out;
}

std::string Utilities::getTimeNowInFormat() {
  engine::Engine* eng = engine::Engine::Current();
  if (eng) return eng->clock().NowText();
  engine::WallClock clock;
  return clock.NowText();
}

std::string Utilities::FormatMoneyCount(int64_t n) {
  // Negative amounts also end here and are written in full, whatever their size.
  if (n <= 99999) return std::to_string(n);
  // 123456 becomes 12.3456 and reads "12.35万"; 999999 rounds up to "100万".
  if (n <= 999999) return FormatFloatPattern(static_cast<float>(n) / 10000.0f, 2) + "万";
  if (n <= 9999999) return FormatFloatPattern(static_cast<float>(n) / 10000.0f, 1) + "万";
  // Integer division cuts instead of rounding: 12349999 reads "1234万".
  if (n <= 99999999) return std::to_string(n / 10000) + "万";
  if (n <= 999999999) return FormatFloatPattern(static_cast<float>(n) / 100000000.0f, 3) + "亿";
  if (n <= 2099999999) return FormatFloatPattern(static_cast<float>(n) / 100000000.0f, 2) + "亿";
  return "";
}

void Utilities::ChangeTextColor(engine::Text* text, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (!text) return;
  text->SetColor(engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f));
}

void Utilities::SetTextColor(engine::Text* text, int quality) {
  switch (quality) {
    case 2: ChangeTextColor(text, 154, 232, 91, 255); break;
    case 3: ChangeTextColor(text, 104, 140, 255, 255); break;
    case 4: ChangeTextColor(text, 220, 127, 255, 255); break;
    case 5: ChangeTextColor(text, 255, 169, 90, 255); break;
    default: ChangeTextColor(text, 250, 250, 250, 255); break;
  }
}

int Utilities::GenerateRandomCode(int length) {
  // Nine nines, 999999999, still fit an int, but ten digits could overflow it. A length of zero or
  // less skips the loop and gives 0.
  if (length > 9) {
    Logger::Warning(fmt::format("GenerateRandomCode: {} digits do not fit an id; using 9", length));
    length = 9;
  }
  engine::Engine* eng = engine::Engine::Current();
  // Static, so successive calls continue one sequence instead of repeating the first code; the
  // fixed seed makes that sequence the same in each run.
  static engine::Random fallback(0x5EEDu);
  engine::Random& random = eng ? eng->random() : fallback;
  int code = 0;
  // Draws of 0, 4 and 7 give 47: each step shifts the earlier digits one place left.
  for (int i = 0; i < length; ++i) code = code * 10 + random.Range(0, 10);
  return code;
}

}  // namespace Framework::Utilities
