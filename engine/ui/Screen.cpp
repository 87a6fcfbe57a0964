#include "engine/ui/Screen.h"

namespace engine {

void Screen::SetSize(int width, int height) {
  // A minimised window reports 0; keep a usable size so scalers never divide by zero.
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
}

}  // namespace engine
