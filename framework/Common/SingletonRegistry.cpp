/*
 * Keeps one drop function per singleton type in a list held by the engine, and clears the
 * singletons by walking that list from its end.
 */
#include "framework/Common/SingletonRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace Framework::Common {

SingletonRegistry& SingletonRegistry::Of(engine::Engine& engine) { return engine.GetOrAdd<SingletonRegistry>(); }

void SingletonRegistry::Add(void (*drop)(engine::Engine&)) {
  // A singleton made again after a reset registers the same function, which keeps its first
  // position in the list.
  if (std::find(drops_.begin(), drops_.end(), drop) == drops_.end()) drops_.push_back(drop);
}

void SingletonRegistry::ResetAll(engine::Engine& engine) {
  // Copied: a destructor may make another singleton, which registers itself.
  const std::vector<void (*)(engine::Engine&)> drops = drops_;
  for (auto it = drops.rbegin(); it != drops.rend(); ++it) (*it)(engine);
}

}  // namespace Framework::Common
