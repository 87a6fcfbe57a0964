#pragma once
// The frame clocks, all driven by the frame loop: scaled and unscaled deltas, game time,
// real time, a 64-bit millisecond tick counter, the frame count and the time scale.
#include <cstdint>

namespace engine {

struct TimeState {
  double deltaTime = 0;          // scaled
  double unscaledDeltaTime = 0;  // this frame's real step
  double time = 0;               // scaled, since start
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  double timeSinceLevelLoad = 0;
  double fixedDeltaTime = 1.0 / 60.0;
  double fixedTime = 0;
  double tickCountMs = 0;  // the system tick counter, in milliseconds
  int64_t frameCount = 0;
  float timeScale = 1.0f;
  int targetFrameRate = -1;
};

// Static view of the current engine's clocks, for game code. Inside a fixed step deltaTime() is the
// fixed step (see Engine.h). Without an engine the clocks read as never started and setters log an
// error and change nothing.
class Time {
 public:
  // Where the view finds the clocks: the engine (engine/core, which stands on this folder) installs
  // it. `current` answers the running engine's clocks or null; `refused` reports a write without.
  struct Source {
    TimeState* (*current)() = nullptr;
    void (*refused)(const char* what) = nullptr;
  };
  static void SetSource(Source source);

  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float timeSinceLevelLoad();
  static float fixedDeltaTime();
  static float fixedTime();
  static int64_t frameCount();
  static float timeScale();
  // Any value >= 0; negative values are taken as 0.
  static void SetTimeScale(float scale);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  // Milliseconds since start, as a 64-bit count.
  static int64_t TickCount64();
  static const TimeState& state();
};

}  // namespace engine
