#pragma once
// A text label: UTF-8 (Chinese and Latin), one font size and colour, nine alignments, wrapping in
// its rectangle and rich-text colour tags. Its layout is cached until the text, size, colour,
// rectangle width or the measurer change.
#include <string>
#include <string_view>

#include "engine/core/RectTransform.h"
#include "engine/template/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                          "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  // The same, copied into the text's own buffer: a text rewritten every frame allocates only
  // when it outgrows what it held before.
  void AssignText(std::string_view value);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;       // false: lines overflow the rectangle sideways
  bool richText = true;

  // Size the text needs: the widest unwrapped line, and the height when wrapped in the rectangle.
  float preferredWidth() const;
  float preferredHeight() const;
  float PreferredWidthWith(TextMetrics& metrics) const;

  // The current layout (wrapped in the rectangle).
  const TextLayoutResult& layout() const;
  const TextLayoutResult& LayoutWith(TextMetrics& metrics) const;
  // Local top-left corner (relative to the pivot, y up) of a line of the current layout.
  Vector2 LineOrigin(size_t line) const;

  void Populate(const DrawContext& ctx) const override;
  static const FieldTable& Schema();

 protected:
  // The text and its size raise the tree's marks; the fields written directly are compared.
  bool SameLook() const override {
    return Graphic::SameLook() && alignment == drawnAlignment_ && wrap == drawnWrap_ && richText == drawnRich_;
  }
  void KeepLook() const override {
    Graphic::KeepLook();
    drawnAlignment_ = alignment;
    drawnWrap_ = wrap;
    drawnRich_ = richText;
  }

 private:
  void EnsureParsed() const;
  // The line's top-left corner for a layout in a rectangle.
  Vector2 LineOrigin(const TextLayoutResult& l, const Rect& r, size_t line) const;
  // The interface lays out again when the text's size may have changed.
  void Changed();
  std::string text_;
  int fontSize_ = 14;
  mutable RichText rich_;
  mutable Color parsedColor_;
  mutable bool parsedRich_ = true;
  mutable bool parsed_ = false;
  // Counts parses; every change of text, size, colour or tags re-parses, so the layouts below are
  // current while they were made from the latest parse, with the same measurer (and width).
  mutable uint64_t parses_ = 0;
  mutable TextLayoutResult layout_;
  mutable float layoutWidth_ = -1.0f;
  mutable uint64_t layoutParse_ = 0, layoutMeasurer_ = 0;
  mutable TextLayoutResult unwrapped_;
  mutable uint64_t unwrappedParse_ = 0, unwrappedMeasurer_ = 0;
  mutable TextAnchor drawnAlignment_ = TextAnchor::UpperLeft;
  mutable bool drawnWrap_ = true, drawnRich_ = true;
};

}  // namespace engine
