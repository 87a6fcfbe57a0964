#pragma once
// Size of the screen (the window, or the headless frame) in pixels. Each engine has its own; the
// static accessors read and set the current engine's.
#include "engine/render/ScreenSize.h"

namespace engine {

class Screen {
 public:
  // The current engine's size; the default size when no engine runs.
  static int width();
  static int height();
  // Sets the current engine's size; without an engine an error is logged and nothing changes.
  static void SetSize(int width, int height);

  static ScreenSize SizeOf(const Engine& engine);
  static void SetSize(Engine& engine, int width, int height);
};

}  // namespace engine
