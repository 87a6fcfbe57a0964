/*
 * Gives each code point a fixed width by its Unicode range: at font size 20, U+4E2D advances 20
 * units and the letter A 10.
 */
#include "engine/render/TextMeasurer.h"

namespace engine {

bool FixedTextMeasurer::IsWide(uint32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

float FixedTextMeasurer::Advance(uint32_t codepoint, int fontSize) {
  float size = static_cast<float>(fontSize);
  return IsWide(codepoint) ? size : 0.5f * size;
}

}  // namespace engine
