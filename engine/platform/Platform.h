#pragma once
// Runs the frame loop: headless as fast as possible, or in a window in real time.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Engine;

struct PlatformOptions {
  bool window = false;          // --window
  bool headlessForced = false;  // --headless
  int width = 1280, height = 720;
  int64_t frames = -1;   // stop after this many frames (-1: no limit)
  double seconds = -1;   // stop after this much game time (-1: no limit)
  std::string screenshotPath;
  int64_t screenshotFrame = -1;
};

namespace platform {

// True when a display is present (X11 or Wayland).
bool HasDisplay();
// Runs frames until the limit, the window's close button or a quit request; returns 0 on a normal end.
// `perFrame` runs after each frame.
int Run(Engine& engine, const PlatformOptions& options, const std::function<void()>& perFrame = {});

}  // namespace platform
}  // namespace engine
