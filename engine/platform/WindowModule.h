#pragma once
// The window backend lives in a module of its own (libengine_window.so), loaded the first time a
// window or an off-screen frame is asked for. SDL pulls in some sixty shared libraries (X11,
// Wayland, audio, fonts) whose loading costs a headless run more than its own start-up work, so
// headless runs and tests that draw nothing never map them.
//
// The module takes the engine's symbols from the program that loads it: such programs export
// their symbols and link the engine whole (game_window_host in CMake).
#include <memory>

#include "engine/platform/SdlBackend.h"

namespace engine::platform {

// The SDL backend from the module; null, with the reason logged, when the module cannot be loaded
// or the window cannot be started.
std::unique_ptr<RenderBackend> CreateWindowBackend(Engine& engine, const SdlBackendOptions& options);

}  // namespace engine::platform
