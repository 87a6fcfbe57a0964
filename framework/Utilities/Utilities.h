#pragma once
// Text formatting shown to the player: times, large amounts with 万 and 亿, quality colours,
// and the random digit code used for ids.
#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace Framework::Utilities {

class Utilities {
 public:
  // "HH:mm:ss", each part at least two digits (hours above 99 take more). Negative spans read as 0.
  static std::string FormatSecondsToString(int64_t sec);
  // Below an hour "mm:ss"; from an hour on the whole hours + "小时".
  static std::string FormatMinuteToString(int64_t sec);
  // [h小时] m分钟 s秒, numbers without padding; the hours only from 3600 s.
  static std::string FormatSecondsToHours(int64_t sec);
  // Local time now, "yyyy-MM-dd HH:mm:ss".
  static std::string getTimeNowInFormat();

  // Amounts: plain up to 99999, then 万 with up to two, one or no decimals, then 亿 with up to
  // three or two decimals; above 2099999999 the empty text.
  static std::string FormatMoneyCount(int64_t n);

  // `length` random decimal digits read back as a number (leading zeros vanish). At most nine
  // digits, so the result always fits the 32-bit ids it is used for.
  static int GenerateRandomCode(int length);

  // Colour from four bytes; nothing for a missing text.
  static void ChangeTextColor(engine::Text* text, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // Colour of an item quality: 2 green, 3 blue, 4 purple, 5 orange, anything else near white.
  static void SetTextColor(engine::Text* text, int quality);

  // A float rendered the way a "#"-only custom numeric pattern with `decimals` places does:
  // rounded half away from zero at seven significant digits first (single precision), then at
  // `decimals`; trailing zeros and a bare point dropped.
  static std::string FormatFloatPattern(float value, int decimals);
};

}  // namespace Framework::Utilities
