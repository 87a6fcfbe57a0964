#include "engine/time/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {
TimeState& S() { return Engine::Current()->time(); }
}  // namespace

float Time::deltaTime() { return static_cast<float>(S().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(S().unscaledDeltaTime); }
float Time::time() { return static_cast<float>(S().time); }
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(S().realtimeSinceStartup); }
float Time::timeSinceLevelLoad() { return static_cast<float>(S().timeSinceLevelLoad); }
float Time::fixedDeltaTime() { return static_cast<float>(S().fixedDeltaTime); }
float Time::fixedTime() { return static_cast<float>(S().fixedTime); }
int64_t Time::frameCount() { return S().frameCount; }
float Time::timeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale); }
int Time::targetFrameRate() { return S().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
int64_t Time::TickCount64() { return static_cast<int64_t>(S().tickCountMs + 1e-6); }  // absorb step rounding
const TimeState& Time::state() { return S(); }

}  // namespace engine
