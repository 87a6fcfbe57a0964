#pragma once
// The SDL2 backend: draws into a window (or an off-screen surface) and reads pointer, key and
// text input from the window into the engine's input queue.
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

// Null (and the reason logged) when SDL or the window cannot be started.
std::unique_ptr<RenderBackend> CreateSdlBackend(Engine& engine, const SdlBackendOptions& options);

}  // namespace engine
