/*
 * Finds the window library on disk, loads it at run time and asks it for a render backend.
 * CreateWindowBackend gets the entry function from LoadModule, which tries the paths of Candidates
 * in order and keeps the first one that yields it. The outcome, good or bad, is remembered for the
 * rest of the process.
 */
#include "engine/platform/WindowModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::platform {

namespace {

constexpr const char* kModuleFile = "libengine_window.so";
using CreateFn = RenderBackend* (*)(Engine*, const SdlBackendOptions*);

// Beside the program first (an installed game), then where the build put it.
std::vector<std::string> Candidates() {
  std::vector<std::string> paths;
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    // readlink adds no terminating zero, so the length comes from n. A program at /opt/game/run
    // gives /opt/game/libengine_window.so.
    std::string dir(exe, static_cast<size_t>(n));
    dir.erase(dir.find_last_of('/') + 1);
    paths.push_back(dir + kModuleFile);
  }
#ifdef GAME_WINDOW_MODULE
  paths.emplace_back(GAME_WINDOW_MODULE);
#endif
  return paths;
}

// Loaded once and kept: the backend's code must outlive every backend made from it.
CreateFn LoadModule() {
  static CreateFn create = nullptr;
  static bool tried = false;
  if (tried) return create;
  // Set before the attempt, so a failed load is logged once and later calls just answer null.
  tried = true;
  std::string reasons;
  for (const std::string& path : Candidates()) {
    // An absent file adds no reason; if no candidate exists, the log says "not found".
    if (access(path.c_str(), F_OK) != 0) continue;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      reasons += std::string("; ") + dlerror();
      continue;
    }
    create = reinterpret_cast<CreateFn>(dlsym(handle, "GameWindowModuleCreate"));
    if (create) return create;
    reasons += "; " + path + " has no entry point";
    dlclose(handle);
  }
  Log::Error(std::string("the window module ") + kModuleFile + " could not be loaded" +
             (reasons.empty() ? std::string(" (not found)") : reasons));
  return nullptr;
}

}  // namespace

std::unique_ptr<RenderBackend> CreateWindowBackend(Engine& engine, const SdlBackendOptions& options) {
  CreateFn create = LoadModule();
  if (!create) return nullptr;
  // A null from the module becomes an empty pointer.
  return std::unique_ptr<RenderBackend>(create(&engine, &options));
}

}  // namespace engine::platform
