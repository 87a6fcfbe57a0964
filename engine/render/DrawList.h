#pragma once
// What one frame draws, in order, in screen pixels (origin bottom-left, y up). Built by the user
// interface each frame into reused storage; backends only read it.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Graphic;
class Text;
class MeshGraphic;
class VisualMarker;

struct DrawItem {
  enum class Kind : uint8_t { Polygon, Text, Mesh };
  Kind kind = Kind::Polygon;
  bool grey = false;
  uint8_t vertexCount = 0;  // Polygon: a convex fan from vertex 0
  const Graphic* graphic = nullptr;
  const TextureRef* texture = nullptr;  // null: a flat colour
  Color color;  // includes the canvas groups' alpha; Text: multiplies the runs' own colours
  Vector2 pos[8];
  Vector2 uv[8];                        // texture coordinates, v from the top
  glm::mat4 toScreen{1.0f};             // Text and Mesh: local space to screen
};

struct DrawList {
  std::vector<DrawItem> items;
  void Clear() { items.clear(); }
  size_t size() const { return items.size(); }
};

}  // namespace engine
