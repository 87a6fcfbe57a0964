/*
 * Quits the engine before dropping plain singletons, so hooks that run during the quit can still
 * use them.
 */
#include "framework/Common/World.h"

#include "engine/core/Engine.h"
#include "framework/Common/SingletonRegistry.h"

namespace Framework {

void ResetWorld() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  eng->Quit();
  Common::SingletonRegistry::Of(*eng).ResetAll(*eng);
}

}  // namespace Framework
