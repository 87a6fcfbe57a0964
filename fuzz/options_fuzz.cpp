// The command line's value parsers on raw text: the first byte picks --now, --ads, --size or
// --press, the rest is its value; and the whole input, cut at NUL bytes, as a command line of its
// own. A value is refused with a message or taken as something the run can use: a clock moment
// the clock holds, a window of the allowed sides, a tap with a path and a frame, advertising
// settings in their ranges. Nothing may crash or throw.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameOptions.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/time/WallClock.h"

namespace {

void CheckTaken(const GameOptions& o) {
  if (o.width < 64 || o.height < 64 || o.width > 16384 || o.height > 16384) __builtin_trap();
  for (const GameOptions::Press& p : o.presses)
    if (p.path.empty() || p.frame < 0) __builtin_trap();
  if (!o.now.empty()) {
    engine::WallClock clock;
    if (!clock.SetSimulatedLocal(o.now)) __builtin_trap();  // taken, but the clock cannot hold it
    // The day keys and stamps the saves are written with come from it.
    if (clock.DayKey() <= 0 || clock.NowText().size() != 19) __builtin_trap();
  }
  if (!o.ads.empty()) {
    engine::LocalAdSettings ads;
    std::string why;
    if (!ads.ApplyOptions(o.ads, why)) __builtin_trap();  // taken, but the service refuses it
    for (double s : {ads.loadSeconds, ads.playSeconds, ads.timeoutSeconds})
      if (!std::isfinite(s) || s < 0) __builtin_trap();
  }
}

void Parse(const std::vector<std::string>& args) {
  std::string error;
  auto o = ParseGameOptions(args, error);
  if (!o) {
    if (error.empty()) __builtin_trap();  // refused without a reason
    return;
  }
  CheckTaken(*o);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kFlags[] = {"--now", "--ads", "--size", "--press"};
  const std::string value(reinterpret_cast<const char*>(data) + 1, size - 1);
  Parse({kFlags[data[0] % 4], value});

  std::vector<std::string> args;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const size_t cut = rest.find('\0');
    args.emplace_back(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
  }
  Parse(args);
  return 0;
}
