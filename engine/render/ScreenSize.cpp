/*
 * Returns a copy, so a caller's size ignores later changes.
 */
#include "engine/render/ScreenSize.h"

#include "engine/core/Engine.h"

namespace engine {

ScreenSize ScreenSize::Of(const Engine& engine) {
  const ScreenSize* s = engine.Get<ScreenSize>();
  return s ? *s : ScreenSize{};
}

}  // namespace engine
