#pragma once
// What the platform tells of the graphics device: its vendor, the vendor's id, its memory and
// the largest texture it takes. The window backend sets it when it makes its renderer; without
// one (headless runs, tests) the stand-in answers: no vendor, every figure 0.
#include <string>

#include "engine/core/Engine.h"

namespace engine {

struct GraphicsDevice {
  std::string vendor = "无";  // headless: no device draws
  int vendorId = 0;            // 0: the platform does not tell
  int memorySize = 0;          // megabytes; 0: the platform does not tell
  int maxTextureSize = 0;      // pixels a side; 0: unknown or unbounded

  // The engine's details, or the stand-in.
  static const GraphicsDevice& Of(const Engine& engine) {
    static const GraphicsDevice standIn;
    const GraphicsDevice* set = engine.Get<GraphicsDevice>();
    return set ? *set : standIn;
  }
};

}  // namespace engine
