#pragma once
// The SDL2 backend: draws into a window (or an off-screen surface) and reads pointer, key and
// text input from the window into the engine's input queue. It is built as a module of its own
// and reached through CreateWindowBackend (WindowModule.h), so that headless runs never load the
// window system's libraries.
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

struct SdlBackendOptions {
  int width = 1280, height = 720;
  bool offscreen = false;  // no window: draw into memory (screenshots of headless runs)
  std::string title = "修仙";
  std::string fontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

// Inside the module: null (and the reason logged) when SDL or the window cannot be started.
std::unique_ptr<RenderBackend> CreateSdlBackend(Engine& engine, const SdlBackendOptions& options);

}  // namespace engine
