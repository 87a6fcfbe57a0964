/*
 * Turns a string into positioned glyph runs through cached stages. EnsureParsed produces the
 * coloured spans and advances parses_; the wrapped and the unwrapped layout each remember the
 * parse count and metrics generation they were built from, and are rebuilt only when these differ
 * or, for the wrapped one, when the width does. Populate aligns the finished lines in the
 * rectangle and appends them to the draw list.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/TextMeasurer.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Text::Changed() {
  if (GameObject* o = gameObject()) o->transform()->MarkChanged();
}

void Text::SetText(std::string value) {
  // An equal string keeps the parse and both layouts, so setting the same text every frame costs
  // only the comparison.
  if (value == text_) return;
  text_ = std::move(value);
  parsed_ = false;
  Changed();
}

void Text::AssignText(std::string_view value) {
  if (value == text_) return;
  text_.assign(value);
  parsed_ = false;
  Changed();
}

void Text::SetFontSize(int size) {
  size = std::max(1, size);
  if (size == fontSize_) return;
  fontSize_ = size;
  parsed_ = false;  // the spans do not change, but a new parse is what tells the layouts
  Changed();
}

void Text::EnsureParsed() const {
  // The colour and richText can change without clearing parsed_, so they are compared with the
  // values used by the last parse.
  if (parsed_ && parsedColor_ == color && parsedRich_ == richText) return;
  ParseRichText(text_, color, richText, rich_);
  parsedColor_ = color;
  parsedRich_ = richText;
  parsed_ = true;
  ++parses_;
}

const TextLayoutResult& Text::layout() const {
  UiSystem* ui = UiSystem::Require();
  // Without a UI system there is nothing to measure with, so the last layout is returned as it
  // stands.
  return ui ? LayoutWith(ui->metrics()) : layout_;
}

const TextLayoutResult& Text::LayoutWith(TextMetrics& metrics) const {
  EnsureParsed();
  RectTransform* rt = gameObject() ? gameObject()->transform()->asRect() : nullptr;
  // A width of 0 means no wrapping. Resizing an unwrapped text therefore leaves the key below
  // unchanged and keeps its layout.
  float width = wrap && rt ? rt->rect().width : 0.0f;
  if (layoutParse_ != parses_ || layoutMeasurer_ != metrics.generation() || width != layoutWidth_) {
    LayoutText(rich_, fontSize_, width, metrics.measurer(), layout_);
    layoutParse_ = parses_;
    layoutMeasurer_ = metrics.generation();
    layoutWidth_ = width;
  }
  return layout_;
}

float Text::preferredWidth() const {
  UiSystem* ui = UiSystem::Require();
  return ui ? PreferredWidthWith(ui->metrics()) : unwrapped_.width;
}

// Has its own cache beside the wrapped layout, so asking for the preferred width does not discard
// the lines used for drawing.
float Text::PreferredWidthWith(TextMetrics& metrics) const {
  EnsureParsed();
  if (unwrappedParse_ != parses_ || unwrappedMeasurer_ != metrics.generation()) {
    LayoutText(rich_, fontSize_, 0.0f, metrics.measurer(), unwrapped_);
    unwrappedParse_ = parses_;
    unwrappedMeasurer_ = metrics.generation();
  }
  return unwrapped_.width;
}

float Text::preferredHeight() const { return layout().height; }

Vector2 Text::LineOrigin(size_t line) const {
  const TextLayoutResult& l = layout();
  RectTransform* rt = gameObject()->transform()->asRect();
  return LineOrigin(l, rt ? rt->rect() : Rect{}, line);
}

Vector2 Text::LineOrigin(const TextLayoutResult& l, const Rect& r, size_t line) const {
  // The alignment counts columns within rows: 5 gives 5 % 3 = 2, so hx = 1 (right), and 5 / 3 = 1,
  // so vy = 0.5 (middle).
  int a = static_cast<int>(alignment);
  float hx = (a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
  float vy = (a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
  // A line index past the end counts as an empty line, so it still gets a position.
  float lineWidth = line < l.lines.size() ? l.lines[line].width : 0.0f;
  float x = r.x + (r.width - lineWidth) * hx;
  float top = r.y + r.height - (r.height - l.height) * vy;
  return {x, top - l.lineHeight * static_cast<float>(line)};
}

void Text::Populate(const DrawContext& ctx) const {
  if (text_.empty()) return;
  const TextLayoutResult& l = LayoutWith(ctx.metrics);
  RectTransform* rt = gameObject()->transform()->asRect();
  const Rect r = rt ? rt->rect() : Rect{};
  DrawList& list = ctx.list;
  // d refers to an element inside list.items and is written to until the end, so adding another
  // item before then could leave it dangling.
  DrawItem& d = list.items.emplace_back();
  d.kind = DrawItem::Kind::Text;
  d.source = this;
  // The runs carry their own colours; this multiplies them.
  const Color mul{tint_.r, tint_.g, tint_.b, tint_.a * ctx.alpha};
  d.color = mul;
  d.first = static_cast<uint32_t>(list.glyphRuns.size());
  // The glyphs are rendered at the size they cover on the screen.
  const float scale = glm::length(Vector3(ctx.toScreen[0]));
  const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale)));
  const std::string_view plain = rich_.plain;
  for (size_t li = 0; li < l.lines.size(); ++li) {
    const TextLine& line = l.lines[li];
    const Vector2 origin = LineOrigin(l, r, li);
    for (uint32_t k = 0; k < line.runCount; ++k) {
      // Run offsets index rich_.plain, not text_.
      const TextRun& run = l.runs[line.firstRun + k];
      if (run.length == 0) continue;
      GlyphRun& g = list.glyphRuns.emplace_back();
      g.textStart = list.AddText(plain.substr(run.start, run.length));
      g.textLength = run.length;
      g.topLeft = Vector2(ctx.toScreen * glm::vec4(origin.x + run.x, origin.y, 0.0f, 1.0f));
      g.pixelSize = px;
      g.color = {run.color.r * mul.r, run.color.g * mul.g, run.color.b * mul.b, run.color.a * mul.a};
    }
  }
  // Taken from the list's growth because empty runs are skipped, so adding up runCount could give
  // too many.
  d.count = static_cast<uint32_t>(list.glyphRuns.size()) - d.first;
}

// text and fontSize load through their setters, which drop the cached parse. The plain fields need
// none: alignment is read at each placement, wrap acts through the width, and richText is compared
// in EnsureParsed.
const FieldTable& Text::Schema() {
  static const FieldTable table = FieldTable::Of<Text>()
                                      .Include(Graphic::Schema())
                                      .Field("text", &Text::text, &Text::SetText)
                                      .Field("fontSize", &Text::fontSize, &Text::SetFontSize)
                                      .Field("alignment", &Text::alignment)
                                      .Field("wrap", &Text::wrap)
                                      .Field("richText", &Text::richText);
  return table;
}

}  // namespace engine
