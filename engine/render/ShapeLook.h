#pragma once
// How a backend shows a world shape's material look: the white flash turns its colour to white,
// the dissolve fades it out until nothing is left. One place, so every backend (and the tests
// that read its pixels) agree.
#include "engine/math/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

inline Color ShapeLookColor(const WorldShape& s) {
  Color c = s.color;
  const float w = math::Clamp01(s.white);
  c.r += (1.0f - c.r) * w;
  c.g += (1.0f - c.g) * w;
  c.b += (1.0f - c.b) * w;
  c.a *= 1.0f - math::Clamp01(s.dissolve);
  return c;
}

// Fully dissolved: nothing to draw, its label included.
inline bool ShapeDissolved(const WorldShape& s) { return s.dissolve >= 1.0f; }

}  // namespace engine
