#pragma once
// A screenshot the window backend saved, read back for its pixels, in the draw list's screen
// coordinates (origin bottom-left).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace testkit {

struct Screenshot {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // RGBA, top row first

  bool Load(const std::string& path);
  // RGBA of a pixel.
  const uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4]; }
  // Red, green and blue of a pixel, 0..255.
  std::vector<int> Rgb(int x, int y) const {
    const uint8_t* p = At(x, y);
    return {p[0], p[1], p[2]};
  }
  // The pixel as a colour, 0..1.
  engine::Color ColorAt(engine::Vector2 p) const {
    const uint8_t* q = At(static_cast<int>(p.x), static_cast<int>(p.y));
    return {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f, 1};
  }
  // Pixels of a screen rectangle within `tolerance` (0..255) of a colour.
  int Count(int x0, int y0, int x1, int y1, engine::Color c, int tolerance = 6) const;
};

// Summed distance of the red, green and blue parts.
float Difference(const engine::Color& a, const engine::Color& b);

// A file name in the temporary folder, unique to this process.
std::string TempPng(const std::string& name);

}  // namespace testkit
