/*
 * Decodes a saved image into memory and compares its colours. Load has to succeed before pixels
 * are read, since the readers index the buffer without a range check.
 */
#include "tests/kit/Screenshot.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace testkit {

bool Screenshot::Load(const std::string& path) {
  int n = 0;
  // Asking for 4 channels gives RGBA whatever the file stores; n only receives the file's own
  // count.
  unsigned char* d = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!d) return false;
  px.assign(d, d + static_cast<size_t>(w) * h * 4);
  stbi_image_free(d);
  return true;
}

int Screenshot::Count(int x0, int y0, int x1, int y1, engine::Color c, int tolerance) const {
  int n = 0;
  // x1 and y1 are exclusive, so an empty rectangle counts 0. Alpha is not compared.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = At(x, y);
      if (std::abs(p[0] - c.r * 255) <= tolerance && std::abs(p[1] - c.g * 255) <= tolerance &&
          std::abs(p[2] - c.b * 255) <= tolerance)
        ++n;
    }
  return n;
}

float Difference(const engine::Color& a, const engine::Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

std::string TempPng(const std::string& name) {
  // For process 42, "shot" becomes shot_42.png; the same name gives the same path again.
  return (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".png")).string();
}

}  // namespace testkit
