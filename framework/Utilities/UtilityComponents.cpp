/*
 * Registers ClockTimer with the engine's component registry under the name that templates use for
 * it.
 */
#include "framework/Utilities/UtilityComponents.h"

#include "engine/template/Template.h"
#include "framework/Utilities/ClockTimer.h"

namespace Framework::Utilities {

void RegisterUtilityComponents(engine::Engine& engine) {
  engine::ComponentRegistry::Of(engine).Register<ClockTimer>("ClockTimer");
}

}  // namespace Framework::Utilities
