#pragma once
// What one frame draws, in order, in screen pixels (origin bottom-left, y up): first the world's
// shapes, then the user interface's items. Built each frame into reused storage (no allocation
// once the frame's size has been seen); it holds everything a backend needs, so backends read
// nothing else: polygons with a texture, texture coordinates and a colour (rectangles, sprites,
// fills), triangle meshes, glyph runs with their text, and the world's shapes with their labels.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct DrawItem {
  enum class Kind : uint8_t {
    Polygon,  // a convex fan from vertex 0: `pos`, `uv`, `vertexCount`
    Mesh,     // triangles: `count` vertices from `first` in meshVertices, `indexCount` indices from
              // `firstIndex` in meshIndices (relative to `first`)
    Text,     // `count` glyph runs from `first` in glyphRuns
  };
  Kind kind = Kind::Polygon;
  bool grey = false;        // drawn with the grey material (the texture turned to luminance)
  uint8_t vertexCount = 0;  // Polygon
  const TextureRef* texture = nullptr;  // Polygon; null: a flat colour
  Color color;  // includes the canvas groups' alpha; Text: what the runs' colours were multiplied by
  uint32_t first = 0, count = 0;
  uint32_t firstIndex = 0, indexCount = 0;
  Vector2 pos[8];
  Vector2 uv[8];  // texture coordinates, v from the top
  // What made the item, so tests and tools can tell items apart; backends never read it.
  const void* source = nullptr;

  bool operator==(const DrawItem&) const = default;
};

// A piece of one line of text in one colour: the backend renders the text at the pixel size and
// puts its top-left corner at `topLeft`.
struct GlyphRun {
  uint32_t textStart = 0, textLength = 0;  // bytes of DrawList::text (UTF-8)
  Vector2 topLeft{0.0f};                   // screen pixels (y up)
  int pixelSize = 1;
  Color color;  // final: the run's own colour, the tint and the canvas groups' alpha

  bool operator==(const GlyphRun&) const = default;
};

// One piece of the world seen through the main camera: triangles already projected to the screen
// (vertices in DrawList::worldVertices, indices relative to `first` in worldIndices), one colour,
// and an optional label. The pieces stand in painter's order: the ground, then what lies on it,
// then upright shapes from the farthest to the nearest.
struct WorldShape {
  enum class Kind : uint8_t {
    Ground, Circle, Box, Ring, Sector, Line, Warning, WarningFill, Shadow, Facing,  // on the ground
    Body, Head, Part, Bullet, Goods, Portal,                                        // upright
  };
  Kind kind = Kind::Circle;
  uint8_t layer = 0;     // 0 the ground, 1 on the ground, 2 upright
  Vector2 centre{0.0f};  // screen pixels (y up) of the piece's anchor (a head: its centre)
  float radius = 0;      // pixels: the anchor's apparent radius
  float depth = 0;       // distance of the anchor in front of the camera
  Color color;
  uint32_t first = 0, count = 0;            // DrawList::worldVertices
  uint32_t firstIndex = 0, indexCount = 0;  // DrawList::worldIndices
  uint32_t labelStart = 0, labelLength = 0;  // bytes of DrawList::text; no label when empty
  int labelPixelSize = 16;
  Vector2 labelAt{0.0f};  // screen pixels of the label's top centre
  uint32_t order = 0;     // place in the building order, which breaks ties of the painter's order
  // What made the piece (its marker), so tests and tools can tell pieces apart; backends never read it.
  const void* source = nullptr;
  // The model's material (engine/render/Renderer.h): 1 flashes the shape white; 0 to 1 dissolves
  // it, fully gone at 1 (see ShapeLook.h for how a backend shows them).
  float white = 0;
  float dissolve = 0;
  // A texture over the triangles (coordinates in DrawList::worldUv, v from the top), tinted by
  // the colour; null: the flat colour.
  const TextureRef* texture = nullptr;

  bool operator==(const WorldShape&) const = default;
};

struct DrawList {
  std::vector<WorldShape> shapes;
  std::vector<Vector2> worldVertices;
  std::vector<float> worldAlpha;  // per world vertex, times its shape's colour (particles fade one by one)
  std::vector<Vector2> worldUv;   // per world vertex, its texture coordinates (textured shapes)
  std::vector<int> worldIndices;
  std::vector<DrawItem> items;
  std::vector<Vector2> meshVertices;
  std::vector<int> meshIndices;
  std::vector<GlyphRun> glyphRuns;
  std::string text;  // the glyph runs' and labels' UTF-8 text

  // The same picture, piece by piece (a backend skips a frame that shows what the last one did).
  bool operator==(const DrawList&) const = default;

  void Clear() {
    shapes.clear();
    worldVertices.clear();
    worldAlpha.clear();
    worldUv.clear();
    worldIndices.clear();
    items.clear();
    meshVertices.clear();
    meshIndices.clear();
    glyphRuns.clear();
    text.clear();
  }
  // Items of the user interface (the world's shapes not counted).
  size_t size() const { return items.size(); }
  // Appends text to the shared buffer; answers its start.
  uint32_t AddText(std::string_view s) {
    auto start = static_cast<uint32_t>(text.size());
    text.append(s);
    return start;
  }
  std::string_view TextOf(const GlyphRun& r) const { return std::string_view(text).substr(r.textStart, r.textLength); }
  std::string_view LabelOf(const WorldShape& s) const {
    return std::string_view(text).substr(s.labelStart, s.labelLength);
  }
};

}  // namespace engine
