#include "framework/Common/World.h"

#include "engine/core/Engine.h"
#include "framework/Common/SingletonRegistry.h"

namespace Framework {

void ResetWorld() {
  if (auto* eng = engine::Engine::Current()) eng->Quit();
  Common::SingletonRegistry::ResetAll();
}

}  // namespace Framework
