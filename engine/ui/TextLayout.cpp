/*
 * Turns tagged text into positioned runs in two stages. ParseRichText strips the tags it knows
 * into plain bytes plus colour spans, and LayoutText measures those bytes, cuts them into lines,
 * then cuts each line into runs of one colour. Spans, lines and runs all refer to byte offsets in
 * the plain text, so a layout only makes sense with the RichText it was made from. Both stages
 * clear their output first, so callers can reuse the same objects. NextCodepoint is the shared
 * decoder: breaking and measuring step through the text with it.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cstring>

#include "engine/render/TextMeasurer.h"

namespace engine {

// Matches the whole name, case included; `out` is left untouched when nothing matches.
bool NamedColor(std::string_view n, Color& out) {
  struct Entry {
    const char* name;
    Color c;
  };
  static const Entry kNames[] = {
      {"red", {1, 0, 0, 1}},          {"green", {0, 1, 0, 1}},   {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}}, {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}},
      {"orange", {1, 0.647f, 0, 1}},  {"purple", {0.5f, 0, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const Entry& e : kNames)
    if (n == e.name) {
      out = e.c;
      return true;
    }
  return false;
}

uint32_t NextCodepoint(std::string_view s, size_t& i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  // A sequence cut off by the end of the text, or a stray continuation byte, consumes one byte
  // only, so decoding moves forward and picks up again at the next byte.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The shift leaves just the payload bits of the lead byte. For E4 B8 AD, extra is 2 and the mask
  // 0x0F, giving 4; adding six bits from each following byte gives 0x138, then 0x4E2D.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = b(i + k);
    // Only the lead byte is skipped here, because the byte that broke the sequence may itself
    // start a valid character.
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += extra + 1;
  return cp;
}

namespace {

bool ParseTagColor(std::string_view v, Color& out) {
  if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1);
  if (!v.empty() && (v.back() == '"' || v.back() == '\'')) v = v.substr(0, v.size() - 1);
  if (NamedColor(v, out)) return true;
  // Nine characters is the longest form, #RRGGBBAA; the limit also keeps a terminating zero in the
  // ten-byte buffer.
  if (v.empty() || v.front() != '#' || v.size() > 9) return false;
  char buf[10] = {};
  std::memcpy(buf, v.data(), v.size());
  return ParseColor(buf, out);
}

}  // namespace

void ParseRichText(std::string_view src, const Color& base, bool rich, RichText& out) {
  out.plain.clear();
  out.spans.clear();
  Color stack[16];
  int depth = 0;
  Color current = base;
  auto addText = [&](std::string_view t) {
    if (t.empty()) return;
    uint32_t start = static_cast<uint32_t>(out.plain.size());
    out.plain.append(t);
    // Text that continues in the same colour extends the last span, so dropped tags do not split
    // it: "a<b>b</b>c" gives one span of three bytes.
    if (!out.spans.empty() && out.spans.back().color == current &&
        out.spans.back().start + out.spans.back().length == start)
      out.spans.back().length += static_cast<uint32_t>(t.size());
    else
      out.spans.push_back({start, static_cast<uint32_t>(t.size()), current});
  };
  if (!rich) {
    addText(src);
    return;
  }
  size_t i = 0;
  while (i < src.size()) {
    size_t lt = src.find('<', i);
    if (lt == std::string_view::npos) {
      addText(src.substr(i));
      break;
    }
    addText(src.substr(i, lt - i));
    size_t gt = src.find('>', lt);
    if (gt == std::string_view::npos) {
      addText(src.substr(lt));
      break;
    }
    std::string_view tag = src.substr(lt + 1, gt - lt - 1);
    bool handled = true;
    if (tag.starts_with("color=")) {
      Color c;
      if (ParseTagColor(tag.substr(6), c)) {
        if (depth < 16) stack[depth++] = current;
        current = c;
      } else {
        handled = false;
      }
    } else if (tag == "/color") {
      // A closing tag without an opening one falls back to the base colour.
      current = depth > 0 ? stack[--depth] : base;
    } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
               tag.starts_with("size=")) {
      // one face and one size per text: accepted and dropped
    } else {
      handled = false;
    }
    if (handled) {
      i = gt + 1;
    } else {
      // Only the '<' becomes text and the scan resumes right after it, so a real tag inside the
      // failed one is still found: in "a<b<color=red>x" the first '<' is printed and the x still
      // turns red.
      addText(src.substr(lt, 1));
      i = lt + 1;
    }
  }
}

void LayoutText(const RichText& text, int fontSize, float maxWidth, TextMeasurer& m, TextLayoutResult& out) {
  out.lines.clear();
  out.runs.clear();
  out.lineHeight = m.LineHeight(fontSize);
  out.width = 0;
  std::string_view s = text.plain;

  // Pass 1: line breaks as byte ranges.
  struct Range {
    uint32_t start, end;
  };
  // Kept between calls so its memory is reused; it has to be cleared because it still holds the
  // previous text's lines.
  thread_local std::vector<Range> ranges;
  ranges.clear();
  size_t lineStart = 0, i = 0;
  float width = 0;
  size_t lastBreak = 0;  // byte where the next line may start; 0 = none in this line
  float widthAtBreak = 0;
  bool skipSpaces = false;
  while (i < s.size()) {
    size_t at = i;
    uint32_t cp = NextCodepoint(s, i);
    if (cp == '\n') {
      ranges.push_back({static_cast<uint32_t>(lineStart), static_cast<uint32_t>(at)});
      lineStart = i;
      width = 0;
      lastBreak = 0;
      skipSpaces = false;
      continue;
    }
    if (skipSpaces && cp == ' ' && at == lineStart) {
      lineStart = i;
      continue;
    }
    skipSpaces = false;
    float adv = m.Advance(cp, fontSize);
    bool wide = FixedTextMeasurer::IsWide(cp);
    if (wide && at > lineStart) {  // a break may come before a wide glyph
      lastBreak = at;
      widthAtBreak = width;
    }
    // A space never causes a wrap; it hangs past the edge and pass 2 trims it. A glyph that starts
    // a line stays there even if it is too wide, so each line takes at least one. The small
    // tolerance absorbs rounding in the summed advances.
    if (maxWidth > 0 && width + adv > maxWidth + 1e-3f && at > lineStart && cp != ' ') {
      // Without a break point in this line, the word is cut right before the glyph that does not
      // fit.
      size_t cut = lastBreak > lineStart ? lastBreak : at;
      // Width of what moves down with the break. With advances of 10 and a limit of 45, "ab cd"
      // overflows at d: width is 40 and widthAtBreak 30, so c carries 10 and the second line ends
      // at 20.
      float carried = lastBreak > lineStart ? width - widthAtBreak : 0.0f;
      ranges.push_back({static_cast<uint32_t>(lineStart), static_cast<uint32_t>(cut)});
      lineStart = cut;
      // Spaces that ended the broken line do not start the next one.
      while (lineStart < at && s[lineStart] == ' ') {
        carried -= m.Advance(' ', fontSize);
        ++lineStart;
      }
      width = std::max(0.0f, carried);
      lastBreak = 0;
      if (lineStart == at && cp == ' ') {
        lineStart = i;
        continue;
      }
    }
    width += adv;
    if (cp == ' ' || wide) {  // a break may come after a space or a wide glyph
      lastBreak = i;
      widthAtBreak = width;
    }
  }
  // The last line has no break to close it, so it is added here. Empty text therefore still gives
  // one line, and a final '\n' adds an empty one.
  ranges.push_back({static_cast<uint32_t>(lineStart), static_cast<uint32_t>(s.size())});

  // Pass 2: runs per line, split where the colour changes.
  size_t span = 0;
  for (const Range& r : ranges) {
    TextLine line;
    line.firstRun = static_cast<uint32_t>(out.runs.size());
    float x = 0;
    size_t p = r.start;
    // Trailing spaces do not count towards the line's width.
    size_t visibleEnd = r.end;
    while (visibleEnd > r.start && s[visibleEnd - 1] == ' ') --visibleEnd;
    while (p < visibleEnd) {
      while (span + 1 < text.spans.size() && text.spans[span].start + text.spans[span].length <= p) ++span;
      const RichSpan* sp = span < text.spans.size() ? &text.spans[span] : nullptr;
      size_t end = sp ? std::min<size_t>(visibleEnd, sp->start + sp->length) : visibleEnd;
      // Past the last span there is nothing left to split on; taking the rest of the line keeps
      // the loop from standing still.
      if (end <= p) end = visibleEnd;
      TextRun run;
      run.start = static_cast<uint32_t>(p);
      run.length = static_cast<uint32_t>(end - p);
      run.x = x;
      run.color = sp ? sp->color : Color::White();
      size_t k = p;
      while (k < end) run.width += m.Advance(NextCodepoint(s, k), fontSize);
      x += run.width;
      out.runs.push_back(run);
      p = end;
    }
    line.runCount = static_cast<uint32_t>(out.runs.size()) - line.firstRun;
    line.width = x;
    out.width = std::max(out.width, x);
    out.lines.push_back(line);
  }
  out.height = out.lineHeight * static_cast<float>(out.lines.size());
}

}  // namespace engine
