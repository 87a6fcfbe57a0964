#pragma once
// The floating joysticks' arithmetic: the compass angle of a drag and the truncations their
// read-outs use. Both joysticks (the battle's and the map's) take them from here.
#include <cmath>

namespace Framework::Utilities {

struct JoystickMath {
  // Truncation toward zero to one, two or three decimals.
  static float GetFloat1(float v) { return std::trunc(v * 10.0f) / 10.0f; }
  static float GetFloat2(float v) { return std::trunc(v * 100.0f) / 100.0f; }
  static float GetFloat3(float v) { return std::trunc(v * 1000.0f) / 1000.0f; }
  // Compass degrees of a direction before truncation, in [0, 360): up 0, right 90, down 180, left 270.
  static float CompassDegrees(float x, float y) { return std::fmod(90.0f - std::atan2(y, x) * 57.29578f + 360.0f, 360.0f); }
};

}  // namespace Framework::Utilities
