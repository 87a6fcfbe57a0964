/*
 * Reads and writes the ScreenSize held by an engine; the overloads without an engine argument
 * resolve the current one and fall back to a default ScreenSize when reading without one.
 */
#include "engine/ui/Screen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

int Screen::width() {
  const Engine* e = Engine::Current();
  return e ? SizeOf(*e).width : ScreenSize{}.width;
}

int Screen::height() {
  const Engine* e = Engine::Current();
  return e ? SizeOf(*e).height : ScreenSize{}.height;
}

void Screen::SetSize(int width, int height) {
  Engine* e = Engine::Current();
  if (!e) {
    Log::Error("Screen::SetSize without an engine; ignored");
    return;
  }
  SetSize(*e, width, height);
}

ScreenSize Screen::SizeOf(const Engine& engine) { return ScreenSize::Of(engine); }

void Screen::SetSize(Engine& engine, int width, int height) {
  // A minimised window reports 0; keep a usable size so scalers never divide by zero.
  ScreenSize& s = engine.GetOrAdd<ScreenSize>();
  // Each side is corrected by itself, so 0 by 600 is stored as 1 by 600.
  s.width = width > 0 ? width : 1;
  s.height = height > 0 ? height : 1;
}

}  // namespace engine
