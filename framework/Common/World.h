#pragma once

namespace Framework {

// Tears the current engine's world down as the application's quit does (quit notices, every
// object destroyed with its hooks, so component singletons go) and drops its plain singletons and
// the configuration tables. A new engine starts from nothing anyway; this is for the engine that
// stays.
void ResetWorld();

}  // namespace Framework
