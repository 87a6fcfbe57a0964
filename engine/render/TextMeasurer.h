#pragma once
// Glyph metrics for laying out text. Headless runs use a fixed metric so layouts are the same on
// every machine; the window backend measures with the real font through the same interface.
#include <cstdint>
#include <memory>

namespace engine {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Horizontal advance of one code point at a font size, in canvas units.
  virtual float Advance(uint32_t codepoint, int fontSize) = 0;
  // Distance between baselines of two lines.
  virtual float LineHeight(int fontSize) = 0;
};

// CJK and full-width glyphs are one font size wide, everything else half; lines are 1.2 sizes.
class FixedTextMeasurer final : public TextMeasurer {
 public:
  float Advance(uint32_t codepoint, int fontSize) override;
  float LineHeight(int fontSize) override { return 1.2f * static_cast<float>(fontSize); }
  static bool IsWide(uint32_t codepoint);
};

// The metrics an engine lays its text out with (an engine service, made once and kept: users hold
// on to it): the fixed metric until a window installs the font it draws with. The generation
// changes with every installation, so layouts made with the previous metric know to redo.
class TextMetrics {
 public:
  TextMetrics() : measurer_(std::make_shared<FixedTextMeasurer>()) {}
  TextMeasurer& measurer() const { return *measurer_; }
  uint64_t generation() const { return generation_; }
  // Null restores the fixed metric.
  void Set(std::shared_ptr<TextMeasurer> m) {
    measurer_ = m ? std::move(m) : std::make_shared<FixedTextMeasurer>();
    ++generation_;
  }

 private:
  std::shared_ptr<TextMeasurer> measurer_;
  uint64_t generation_ = 1;
};

}  // namespace engine
