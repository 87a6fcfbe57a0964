#pragma once

namespace Framework::Utilities {

// Makes "ClockTimer" available to templates.
void RegisterUtilityComponents();

}  // namespace Framework::Utilities
