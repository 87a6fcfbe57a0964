/*
 * Answers clock queries by asking the installed source for its state on every call, so nothing is
 * cached between calls. Getters read through R, which falls back to a constant state, and setters
 * write through W, which gives null when there is nothing to change.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {
namespace {
Time::Source g_source;

// Reads without an engine see clocks that never started; writes are refused.
const TimeState& R() {
  // Holds the member defaults, so an idle read gives a time scale of 1 and a fixed step of 1/60,
  // not zeros.
  static const TimeState idle;
  TimeState* s = g_source.current ? g_source.current() : nullptr;
  return s ? *s : idle;
}
TimeState* W(const char* what) {
  TimeState* s = g_source.current ? g_source.current() : nullptr;
  if (!s && g_source.refused) g_source.refused(what);
  return s;
}
}  // namespace

void Time::SetSource(Source source) { g_source = source; }

float Time::deltaTime() { return static_cast<float>(R().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(R().unscaledDeltaTime); }
float Time::time() { return static_cast<float>(R().time); }
float Time::unscaledTime() { return static_cast<float>(R().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(R().realtimeSinceStartup); }
float Time::timeSinceLevelLoad() { return static_cast<float>(R().timeSinceLevelLoad); }
float Time::fixedDeltaTime() { return static_cast<float>(R().fixedDeltaTime); }
float Time::fixedTime() { return static_cast<float>(R().fixedTime); }
int64_t Time::frameCount() { return R().frameCount; }
float Time::timeScale() { return R().timeScale; }
void Time::SetTimeScale(float scale) {
  // The order of arguments matters for NaN: the comparison fails and std::max returns its first
  // argument, 0.
  if (TimeState* s = W("SetTimeScale")) s->timeScale = std::max(0.0f, scale);
}
int Time::targetFrameRate() { return R().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) {
  if (TimeState* s = W("SetTargetFrameRate")) s->targetFrameRate = fps;
}
// A sum of 99.9999999 would cut to 99; the small addition makes it 100.
int64_t Time::TickCount64() { return static_cast<int64_t>(R().tickCountMs + 1e-6); }  // absorb step rounding
const TimeState& Time::state() { return R(); }

}  // namespace engine
