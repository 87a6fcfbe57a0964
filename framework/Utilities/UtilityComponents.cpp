#include "framework/Utilities/UtilityComponents.h"

#include "engine/Template.h"
#include "framework/Utilities/ClockTimer.h"

namespace Framework::Utilities {

void RegisterUtilityComponents() { engine::ComponentRegistry::Register<ClockTimer>("ClockTimer"); }

}  // namespace Framework::Utilities
