#pragma once
// A stand-in for a model in the window's top-down view of the world: a circle or box of a colour
// and size (world units) with an optional label, drawn at the object's x/z position.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/template/EnumNames.h"

namespace engine {

class VisualMarker final : public Component {
 public:
  enum class Shape { Circle, Box };
  Shape shape = Shape::Circle;
  Color color{0.9f, 0.9f, 0.9f, 1.0f};
  float size = 1.0f;
  std::string label;

  static const FieldTable& Schema();
};

template <>
struct EnumNames<VisualMarker::Shape> {
  static constexpr const char* names[] = {"Circle", "Box"};
};

}  // namespace engine
