#pragma once
// Whether this build carries the developer tools (the build option GAME_DEV_TOOLS: on for Debug
// builds, off for the player's builds).
#ifndef GAME_DEV_TOOLS
#define GAME_DEV_TOOLS 0
#endif

namespace Framework::Common {

inline constexpr bool kDevTools = GAME_DEV_TOOLS != 0;

}  // namespace Framework::Common
