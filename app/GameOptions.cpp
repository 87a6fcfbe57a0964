/*
 * Turns the command-line arguments into a GameOptions value, or into an error text at the first
 * bad argument. One loop matches each flag, takes its value through a shared helper and checks it
 * with the small parsers above before storing it. Rules that involve two flags wait until the loop
 * is over, so the order of the flags does not matter to them. Nothing is run or opened here; the
 * caller acts on the result.
 */
#include "app/GameOptions.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>

#include "engine/services/LocalAdvertisingService.h"

namespace {

// The whole text has to be used up, so "12a", " 12", "+12" and an empty text fail, as does a
// number beyond 64 bits. For "12a" the output already holds 12 when false is returned, so callers
// must test the result before using the number.
bool ParseInt(const std::string& text, int64_t& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

// Plain decimal only: no "nan", "inf", hex or surrounding blanks, and a finite result.
bool ParseDouble(const std::string& text, double& out) {
  // The general format also takes an exponent, so "1e3" reads as 1000.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
  return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out);
}

// "WxH", each side 64 to 16384, nothing after.
bool ParseSize(const std::string& text, int& w, int& h) {
  const char* end = text.data() + text.size();
  // For "1280x720" the first number stops at the "x" and the second starts just after it. The end
  // is compared before the character is read, so "1280" alone fails without reading past the text.
  auto [x, ec1] = std::from_chars(text.data(), end, w);
  if (ec1 != std::errc() || x == end || *x != 'x') return false;
  auto [p, ec2] = std::from_chars(x + 1, end, h);
  // The lower bound also turns away negative sides, and text left after the second number, as in
  // "1280x720x", fails the end test.
  return ec2 == std::errc() && p == end && w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// The wall clock counts 64-bit nanoseconds from 1970, which hold 1677-09-21 to 2262-04-11; whole
// years inside that span are taken, so no time zone moves a date out of it.
constexpr int kFirstYear = 1678, kLastYear = 2261;

// The century rule matters within the accepted years: 2000 is a leap year, 1900 and 2100 are not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Exactly "YYYY-MM-DDTHH:MM:SS" naming a real day of a year the clock can hold.
bool ValidNow(const std::string& text) {
  // A "d" stands for a digit and other characters for themselves. The size test subtracts the
  // literal's closing null, which leaves 19 characters.
  static constexpr char kShape[] = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != sizeof(kShape) - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
  }
  // Relies on the shape check above: each slice is known to be two or four digits, so stoi can
  // neither throw nor overflow.
  auto num = [&](size_t at, size_t len) { return std::stoi(text.substr(at, len)); };
  const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), s = num(17, 2);
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be checked before the next line, which uses it as an index into the table of
  // days.
  if (y < kFirstYear || y > kLastYear || mo < 1 || mo > 12 || d < 1) return false;
  // February gains a day in leap years: 2024-02-29 is within 29 and passes, while 2023-02-29
  // exceeds 28 and fails.
  if (d > kDays[mo - 1] + (mo == 2 && IsLeap(y) ? 1 : 0)) return false;
  return h <= 23 && mi <= 59 && s <= 59;
}

// A run's length in seconds must also fit the frame counter and the simulated clock.
constexpr double kMaxSeconds = 1e9;

}  // namespace

const char* GameUsage() {
  return "usage: game [--headless | --window] [--size WxH] [--frames N | --seconds S]\n"
         "            [--data-dir DIR] [--assets DIR] [--seed N] [--now YYYY-MM-DDTHH:MM:SS]\n"
         "            [--trace FILE] [--screenshot FILE --screenshot-frame N]\n"
         "            [--check-config [FILE]] [--check-assets [DIR]] [--dump-save] [--press PATH@FRAME ...]\n"
         "            [--ads outcome=reward|loadfail|playfail|close|silent,load=S,play=S,ready=0|1,timeout=S,\n"
         "                   order=rewardfirst|closefirst]\n"
         "            [--battle LEVEL_ID [--battle-mode normal|skip]] [--autoplay] [--script FILE]\n"
         "            [--prototype TOWER_ID|runner|chain]\n";
}

std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string& error) {
  GameOptions o;
  std::string battleMode;
  // Takes the argument after the flag and moves the loop's index onto it, so it is not read again
  // as a flag. Text starting with "--" counts as the next flag, not as a value. A single dash is
  // let through, so "-5" reaches the number check and gets that flag's own message. An empty
  // argument also passes, which is why some flags test for it themselves.
  auto value = [&](size_t& i, const std::string& flag, std::string& out) {
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
      error = flag + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--size") {
      if (!value(i, a, v)) return std::nullopt;
      // Parsed into locals, so the default size changes only when both sides are valid.
      int w = 0, h = 0;
      if (!ParseSize(v, w, h)) {
        error = "--size wants WxH, e.g. 1280x720";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--frames") {
      if (!value(i, a, v)) return std::nullopt;
      // Zero is accepted and negatives are refused, so the default of -1 can only mean that the
      // flag was not given.
      if (!ParseInt(v, o.frames) || o.frames < 0) {
        error = "--frames wants a whole number of frames";
        return std::nullopt;
      }
    } else if (a == "--seconds") {
      if (!value(i, a, v)) return std::nullopt;
      if (!ParseDouble(v, o.seconds) || o.seconds < 0 || o.seconds > kMaxSeconds) {
        error = "--seconds wants a number of seconds from 0 to 1e9";
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      if (!value(i, a, o.dataDir)) return std::nullopt;
      // An empty folder would silently mean the player's own one.
      if (o.dataDir.empty()) {
        error = "--data-dir wants a folder, not an empty path";
        return std::nullopt;
      }
    } else if (a == "--assets") {
      if (!value(i, a, o.assetsDir)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(i, a, v)) return std::nullopt;
      int64_t s = 0;
      // Read as a signed number, which limits seeds to the positive 64-bit range and leaves no
      // negative value for the cast below.
      if (!ParseInt(v, s) || s < 0) {
        error = "--seed wants a whole number";
        return std::nullopt;
      }
      o.seed = static_cast<uint64_t>(s);
    } else if (a == "--now") {
      if (!value(i, a, o.now)) return std::nullopt;
      if (!ValidNow(o.now)) {
        error = "--now wants a local time YYYY-MM-DDTHH:MM:SS in the years " + std::to_string(kFirstYear) + " to " +
                std::to_string(kLastYear) + ", got " + o.now;
        return std::nullopt;
      }
    } else if (a == "--trace") {
      if (!value(i, a, o.tracePath)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(i, a, o.screenshotPath)) return std::nullopt;
    } else if (a == "--screenshot-frame") {
      if (!value(i, a, v)) return std::nullopt;
      if (!ParseInt(v, o.screenshotFrame) || o.screenshotFrame < 0) {
        error = "--screenshot-frame wants a frame number";
        return std::nullopt;
      }
    } else if (a == "--check-config") {
      o.checkConfig = true;
      // The file is optional: it is taken only when the next argument does not start with "--". In
      // "--check-config --headless" the file stays empty and --headless is read as its own flag.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkConfigFile = args[++i];
    } else if (a == "--check-assets") {
      o.checkAssets = true;
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkAssetsDir = args[++i];
    } else if (a == "--dump-save") {
      o.dumpSave = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--ads") {
      // Checked here so that a mistyped setting stops the run at once.
      if (!value(i, a, o.ads)) return std::nullopt;
      // The probe only tests the text and is then dropped; the options keep the raw string.
      engine::LocalAdSettings probe;
      std::string why;
      if (!probe.ApplyOptions(o.ads, why)) {
        error = "--ads: " + why;
        return std::nullopt;
      }
    } else if (a == "--press") {
      std::string text;
      if (!value(i, a, text)) return std::nullopt;
      // The last "@" splits the text, so a path may contain one itself: "A@B@5" gives the path
      // "A@B" and frame 5.
      const size_t at = text.rfind('@');
      GameOptions::Press press;
      // A frame past the counter's range is as bad a number as one with letters in it.
      if (at == std::string::npos || at == 0 || !ParseInt(text.substr(at + 1), press.frame) || press.frame < 0) {
        error = "--press wants PATH@FRAME, e.g. Start/Btn@120";
        return std::nullopt;
      }
      press.path = text.substr(0, at);
      // Presses add up in the order given, whereas repeating a flag with a single value keeps the
      // last one.
      o.presses.push_back(std::move(press));
    } else if (a == "--script") {
      if (!value(i, a, o.scriptPath)) return std::nullopt;
      if (o.scriptPath.empty()) {
        error = "--script wants a file, not an empty path";
        return std::nullopt;
      }
    } else if (a == "--battle") {
      if (!value(i, a, v)) return std::nullopt;
      int64_t id = 0;
      // The upper bound lets the cast to int below keep the value, and refusing 0 leaves it free
      // to mean no battle.
      if (!ParseInt(v, id) || id <= 0 || id > INT32_MAX) {
        error = "--battle wants a level id (a whole number above 0), got " + v;
        return std::nullopt;
      }
      o.battleLevel = static_cast<int>(id);
    } else if (a == "--prototype") {
      if (!value(i, a, v)) return std::nullopt;
      int64_t id = 0;
      // The two words are compared first, so the number test applies only to other text. The
      // option keeps the text itself, not the parsed id.
      if (v != "runner" && v != "chain" && (!ParseInt(v, id) || id <= 0 || id > INT32_MAX)) {
        error = "--prototype wants a tower id (a whole number above 0), runner or chain, got " + v;
        return std::nullopt;
      }
      o.prototype = v;
    } else if (a == "--battle-mode") {
      if (!value(i, a, v)) return std::nullopt;
      if (v != "normal" && v != "skip") {
        error = "--battle-mode wants normal or skip, got " + v;
        return std::nullopt;
      }
      // Held in a local because --battle may still follow; whether the mode is allowed is settled
      // after the loop.
      battleMode = v;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later in the line still ends in an error
      // instead of the help.
      o.help = true;
    } else {
      error = "unknown argument: " + a;
      return std::nullopt;
    }
  }
  // From here on the flags are judged together, once all of them have been read.
  if (o.headless && o.window) {
    error = "--headless and --window exclude each other";
    return std::nullopt;
  }
  if (!battleMode.empty() && o.battleLevel == 0) {
    error = "--battle-mode needs --battle LEVEL_ID";
    return std::nullopt;
  }
  if (!o.prototype.empty() && o.battleLevel > 0) {
    error = "--prototype and --battle exclude each other";
    return std::nullopt;
  }
  // True only for "skip"; "normal" and a missing flag both give false.
  o.battleSkip = battleMode == "skip";
  return o;
}
