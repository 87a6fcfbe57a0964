#pragma once
// What the user interface keeps of one root canvas between frames: its drawing (the user
// interface's part of a draw list, offsets counted from the canvas's own start) and its hits, and
// what they were made from, so that a frame reuses them while nothing the canvas shows changed.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class CanvasGroup;
class Graphic;

struct CanvasCache {
  struct Hit {
    const Graphic* graphic;
    glm::mat4 toScreen;
    Vector2 lo, hi;  // screen bounds of the rectangle
  };
  // What a group let through and how it faded when walked; checked to still stand.
  struct GroupSeen {
    const CanvasGroup* group;
    float alpha;
    bool blocks, ignoreParents;
  };

  DrawList list;                          // items, meshes, glyph runs and their text
  std::vector<Hit> hits;                  // in drawing order
  std::vector<const Graphic*> graphics;   // the graphics drawn, whose looks are checked
  std::vector<GroupSeen> groups;
  // Whether the drawing and the hits were made since the tree's marks were last cleared, with the
  // layouts settled. Marks cleared without making one of them again clear its flag.
  bool drawn = false, hit = false;
  // What both were made for.
  int width = -1, height = -1;
  float scale = -1;
  uint64_t metrics = 0;
  uint64_t sprites = 0;  // the sprite registry's version (the drawing only)
  uint64_t drawWalks = 0;  // walks that made the drawing
};

}  // namespace engine
