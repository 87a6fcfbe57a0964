#pragma once

namespace Framework {

// Tears the world down as the application's quit does (quit notices, every object destroyed
// with its hooks, so component singletons go) and drops every plain singleton and the
// configuration tables. The next engine starts from nothing.
void ResetWorld();

}  // namespace Framework
