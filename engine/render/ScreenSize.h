#pragma once
// The size of the screen (the window, or the headless frame) in pixels: an engine service that the
// window sets and that cameras and the interface read. engine/ui/Screen.h is its static view.
namespace engine {

class Engine;

struct ScreenSize {
  int width = 1280;
  int height = 720;

  // The engine's size; the default size when none was set.
  static ScreenSize Of(const Engine& engine);
};

}  // namespace engine
