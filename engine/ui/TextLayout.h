#pragma once
// Rich text and line layout shared by the headless metric and the real font.
//
// Rich text: <color=NAME> or <color=#RRGGBB[AA]> ... </color>, nestable; <b>, <i> and <size=N>
// tags are accepted and dropped (one font face). Anything else that looks like a tag is text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class TextMeasurer;

struct RichSpan {
  uint32_t start = 0, length = 0;  // bytes of the plain text
  Color color;
};

struct RichText {
  std::string plain;
  std::vector<RichSpan> spans;  // cover the plain text in order
};

// Colour names the tags accept: red, green, blue, yellow, white, black, orange, purple, grey/gray.
bool NamedColor(std::string_view name, Color& out);
void ParseRichText(std::string_view source, const Color& base, bool rich, RichText& out);

// Decodes one UTF-8 code point at `i` and advances it; invalid bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i);

struct TextRun {
  uint32_t start = 0, length = 0;  // bytes of the plain text
  float x = 0;                     // from the line's left edge
  float width = 0;
  Color color;
};

struct TextLine {
  uint32_t firstRun = 0, runCount = 0;
  float width = 0;
};

struct TextLayoutResult {
  std::vector<TextLine> lines;
  std::vector<TextRun> runs;
  float width = 0;   // widest line
  float height = 0;  // lines × line height
  float lineHeight = 0;
};

// Lays out the plain text in lines no wider than maxWidth (no wrapping when maxWidth <= 0):
// Latin words break at spaces, CJK text between any two glyphs, '\n' always.
void LayoutText(const RichText& text, int fontSize, float maxWidth, TextMeasurer& measurer, TextLayoutResult& out);

}  // namespace engine
