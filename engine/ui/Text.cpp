#include "engine/ui/Text.h"

#include "engine/core/RectTransform.h"
#include "engine/template/Template.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  parsed_ = false;
}

void Text::SetFontSize(int size) {
  size = std::max(1, size);
  if (size == fontSize_) return;
  fontSize_ = size;
  parsed_ = false;  // the spans do not change, but a new parse is what tells the layouts
}

void Text::EnsureParsed() const {
  if (parsed_ && parsedColor_ == color && parsedRich_ == richText) return;
  ParseRichText(text_, color, richText, rich_);
  parsedColor_ = color;
  parsedRich_ = richText;
  parsed_ = true;
  ++parses_;
}

const std::string& Text::plainText() const {
  EnsureParsed();
  return rich_.plain;
}

const TextLayoutResult& Text::layout() const {
  EnsureParsed();
  RectTransform* rt = gameObject() ? gameObject()->rectTransform() : nullptr;
  float width = wrap && rt ? rt->rect().width : 0.0f;
  UiSystem* ui = UiSystem::Require();
  if (!ui) return layout_;
  if (layoutParse_ != parses_ || layoutMeasurer_ != ui->measurerGeneration() || width != layoutWidth_) {
    LayoutText(rich_, fontSize_, width, ui->measurer(), layout_);
    layoutParse_ = parses_;
    layoutMeasurer_ = ui->measurerGeneration();
    layoutWidth_ = width;
  }
  return layout_;
}

float Text::preferredWidth() const {
  EnsureParsed();
  UiSystem* ui = UiSystem::Require();
  if (!ui) return unwrapped_.width;
  if (unwrappedParse_ != parses_ || unwrappedMeasurer_ != ui->measurerGeneration()) {
    LayoutText(rich_, fontSize_, 0.0f, ui->measurer(), unwrapped_);
    unwrappedParse_ = parses_;
    unwrappedMeasurer_ = ui->measurerGeneration();
  }
  return unwrapped_.width;
}

float Text::preferredHeight() const { return layout().height; }

Vector2 Text::LineOrigin(size_t line) const {
  const TextLayoutResult& l = layout();
  RectTransform* rt = gameObject()->rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  int a = static_cast<int>(alignment);
  float hx = (a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
  float vy = (a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
  float lineWidth = line < l.lines.size() ? l.lines[line].width : 0.0f;
  float x = r.x + (r.width - lineWidth) * hx;
  float top = r.y + r.height - (r.height - l.height) * vy;
  return {x, top - l.lineHeight * static_cast<float>(line)};
}

void Text::Populate(DrawList& list, const glm::mat4& toScreen, float alpha) const {
  if (text_.empty()) return;
  layout();  // computed here so backends and tests read a current layout
  DrawItem& d = list.items.emplace_back();
  d.kind = DrawItem::Kind::Text;
  d.graphic = this;
  // The runs carry their own colours; the item carries what multiplies them.
  d.color = {tint_.r, tint_.g, tint_.b, tint_.a * alpha};
  d.toScreen = toScreen;
}

void Text::Read(Fields& f) {
  Graphic::Read(f);
  std::string t = text_;
  f.Get("text", t);
  SetText(std::move(t));
  int size = fontSize_;
  f.Get("fontSize", size);
  SetFontSize(size);
  int a = static_cast<int>(alignment);
  f.GetEnum("alignment", a,
            {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
             "LowerCenter", "LowerRight"});
  alignment = static_cast<TextAnchor>(a);
  f.Get("wrap", wrap);
  f.Get("richText", richText);
}

}  // namespace engine
