#include "app/GameOptions.h"

#include <charconv>
#include <cstdio>

#include "engine/services/LocalAdvertisingService.h"

namespace {

bool ParseInt(const std::string& text, int64_t& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

bool ParseDouble(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size();
}

}  // namespace

const char* GameUsage() {
  return "usage: game [--headless | --window] [--size WxH] [--frames N | --seconds S]\n"
         "            [--data-dir DIR] [--assets DIR] [--seed N] [--now YYYY-MM-DDTHH:MM:SS]\n"
         "            [--trace FILE] [--screenshot FILE --screenshot-frame N]\n"
         "            [--check-config [FILE]] [--dump-save]\n"
         "            [--ads outcome=reward|loadfail|playfail|close|silent,load=S,play=S,ready=0|1,timeout=S]\n";
}

std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string& error) {
  GameOptions o;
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
      int w = 0, h = 0;
      if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--size wants WxH, e.g. 1280x720";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--frames") {
      if (!value(i, a, v)) return std::nullopt;
      if (!ParseInt(v, o.frames) || o.frames < 0) {
        error = "--frames wants a whole number of frames";
        return std::nullopt;
      }
    } else if (a == "--seconds") {
      if (!value(i, a, v)) return std::nullopt;
      if (!ParseDouble(v, o.seconds) || o.seconds < 0) {
        error = "--seconds wants a number of seconds";
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      if (!value(i, a, o.dataDir)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(i, a, o.assetsDir)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(i, a, v)) return std::nullopt;
      int64_t s = 0;
      if (!ParseInt(v, s) || s < 0) {
        error = "--seed wants a whole number";
        return std::nullopt;
      }
      o.seed = static_cast<uint64_t>(s);
    } else if (a == "--now") {
      if (!value(i, a, o.now)) return std::nullopt;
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
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkConfigFile = args[++i];
    } else if (a == "--dump-save") {
      o.dumpSave = true;
    } else if (a == "--ads") {
      // Checked here so that a mistyped setting stops the run at once.
      if (!value(i, a, o.ads)) return std::nullopt;
      engine::LocalAdSettings probe;
      std::string why;
      if (!probe.ApplyOptions(o.ads, why)) {
        error = "--ads: " + why;
        return std::nullopt;
      }
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      error = "unknown argument: " + a;
      return std::nullopt;
    }
  }
  if (o.headless && o.window) {
    error = "--headless and --window exclude each other";
    return std::nullopt;
  }
  return o;
}
