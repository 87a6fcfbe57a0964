/*
 * Runs the engine headless for a bounded number of frames and reports the result as an exit code.
 */
#include "engine/Platform.h"

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine::platform {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (w && *w);
}

int Run(Engine& engine, const PlatformOptions& options, const std::function<void()>& perFrame) {
  if (options.window) Log::Warning("no window backend in this build; running headless");
  // A negative value means the limit was not given.
  if (options.frames < 0 && options.seconds < 0) {
    Log::Error("a headless run needs --frames or --seconds");
    return 2;
  }
  const double step = engine.time().fixedDeltaTime;
  int64_t limit = options.frames;
  if (options.seconds >= 0) {
    // Rounded to the nearest frame: 0.5 s at a step of 0.02 gives 25. When frames are given too,
    // the smaller limit wins.
    int64_t bySeconds = static_cast<int64_t>(options.seconds / step + 0.5);
    limit = limit < 0 ? bySeconds : std::min(limit, bySeconds);
  }
  for (int64_t i = 0; i < limit && !engine.quitRequested() && !engine.hasQuit(); ++i) {
    engine.Frame();
    if (perFrame) perFrame();
  }
  return 0;
}

}  // namespace engine::platform
