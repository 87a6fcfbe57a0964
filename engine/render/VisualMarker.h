#pragma once
// A stand-in for a model in the window's top-down view of the world: a circle or box of a colour
// and size (world units) with an optional label, drawn at the object's x/z position.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/template/EnumNames.h"

namespace engine {

struct DrawList;
class Renderer;

class VisualMarker final : public Component {
 public:
  enum class Shape { Circle, Box };
  Shape shape = Shape::Circle;
  Color color{0.9f, 0.9f, 0.9f, 1.0f};
  float size = 1.0f;
  std::string label;
  // The model's renderer, whose material tints the shape (set by the renderer itself).
  const Renderer* look = nullptr;

  static const FieldTable& Schema();
  void OnEnable() override;
  void OnDisable() override;
};

template <>
struct EnumNames<VisualMarker::Shape> {
  static constexpr const char* names[] = {"Circle", "Box"};
};

// The markers of one engine that are enabled and active, in the order they became so (an engine
// service, installed by the first marker), and the shapes the top-down view draws for them.
class VisualMarkers {
 public:
  static constexpr float kPixelsPerUnit = 40.0f;

  void Add(VisualMarker* m);
  void Remove(VisualMarker* m);
  bool empty() const { return markers_.empty(); }
  // Adds every marker's shape and label, x to the right and z up the screen, the screen's centre
  // showing the world point `centre`.
  void AppendShapes(DrawList& list, const Vector3& centre, int screenWidth, int screenHeight) const;
  // Where the top-down view shows a world point (particles are placed the same way).
  static Vector2 ScreenPoint(const Vector3& world, const Vector3& centre, int screenWidth, int screenHeight);

 private:
  std::vector<VisualMarker*> markers_;
};

}  // namespace engine
