#pragma once
// Size of the screen (the window, or the headless frame) in pixels.
namespace engine {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int width, int height);

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
};

}  // namespace engine
