#include "app/Launch/InputScript.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Framework {

namespace {

// A wait may run as long as a run can (the command line's --seconds bound); a drag may reach
// well past any screen but stays a sane number of pixels.
constexpr double kMaxWait = 1e9;
constexpr double kMaxDrag = 100000.0;
// A script is a page of steps, not a data file: a larger one is refused before it is read.
constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

// The next blank-separated word of `rest`, taken off its front; empty at the end.
std::string_view NextWord(std::string_view& rest) {
  rest = TrimLeft(rest);
  size_t n = 0;
  while (n < rest.size() && !IsBlank(rest[n])) ++n;
  std::string_view word = rest.substr(0, n);
  rest = rest.substr(n);
  return word;
}

// Plain decimal only (no "nan", "inf" or hex) and finite.
bool ParseNumber(std::string_view text, double& out) {
  if (text.empty()) return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
  return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out);
}

bool ParseCount(std::string_view text, int64_t& out) {
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past
// U+10FFFF.
bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// A name of a view, class or field: letters, digits and underscores (the names the code and the
// templates give), never empty.
bool ValidName(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// "Name" or "Class#N" with N from 1.
bool ParseTarget(std::string_view word, ScriptStep& step, std::string& why) {
  const size_t hash = word.find('#');
  if (hash == std::string_view::npos) {
    if (!ValidName(word)) {
      why = "a view name or Class#N, got \"" + std::string(word) + "\"";
      return false;
    }
    step.target = std::string(word);
    return true;
  }
  int64_t n = 0;
  if (!ValidName(word.substr(0, hash)) || !ParseCount(word.substr(hash + 1), n) || n < 1 || n > INT32_MAX) {
    why = "Class#N with N from 1, got \"" + std::string(word) + "\"";
    return false;
  }
  step.target = std::string(word.substr(0, hash));
  step.ordinal = static_cast<int>(n);
  return true;
}

// "field", "field[i]" with i from 0, or "." for the component's own object.
bool ParseField(std::string_view word, ScriptStep& step, std::string& why) {
  if (word == ".") {
    step.field = ".";
    return true;
  }
  const size_t open = word.find('[');
  std::string_view name = word.substr(0, open);
  if (open != std::string_view::npos) {
    int64_t i = 0;
    if (word.back() != ']' || !ParseCount(word.substr(open + 1, word.size() - open - 2), i)) {
      why = "FIELD or FIELD[i] with i from 0, got \"" + std::string(word) + "\"";
      return false;
    }
    step.index = static_cast<size_t>(i);
  }
  if (!ValidName(name)) {
    why = "a field name, got \"" + std::string(word) + "\"";
    return false;
  }
  step.field = std::string(name);
  return true;
}

// One step from a line with content; false with `why` when it is malformed.
bool ParseStep(std::string_view line, ScriptStep& step, std::string& why) {
  std::string_view rest = line;
  const std::string_view verb = NextWord(rest);
  auto target = [&] {
    const std::string_view t = NextWord(rest), f = NextWord(rest);
    if (t.empty() || f.empty()) {
      why = std::string(verb) + " wants TARGET FIELD";
      return false;
    }
    return ParseTarget(t, step, why) && ParseField(f, step, why);
  };
  auto end = [&] {
    if (NextWord(rest).empty()) return true;
    why = "more than " + std::string(verb) + " takes";
    return false;
  };
  if (verb == "wait") {
    step.verb = ScriptStep::Verb::Wait;
    const std::string_view s = NextWord(rest);
    if (!ParseNumber(s, step.seconds) || step.seconds < 0 || step.seconds > kMaxWait) {
      why = "wait wants seconds from 0 to 1e9, got \"" + std::string(s) + "\"";
      return false;
    }
    return end();
  }
  if (verb == "press") {
    step.verb = ScriptStep::Verb::Press;
    return target() && end();
  }
  if (verb == "drag") {
    step.verb = ScriptStep::Verb::Drag;
    if (!target()) return false;
    double d[2] = {0, 0};
    for (double& v : d) {
      const std::string_view s = NextWord(rest);
      if (!ParseNumber(s, v) || std::abs(v) > kMaxDrag) {
        why = "drag wants DX DY in pixels, got \"" + std::string(s) + "\"";
        return false;
      }
    }
    step.dx = static_cast<float>(d[0]);
    step.dy = static_cast<float>(d[1]);
    return end();
  }
  if (verb == "type") {
    step.verb = ScriptStep::Verb::Type;
    if (!target()) return false;
    // The rest of the line after the blanks that end FIELD; it may be empty (the field is cleared).
    step.typed = std::string(TrimLeft(rest));
    if (!ValidUtf8(step.typed)) {
      why = "type wants UTF-8 text";
      return false;
    }
    return true;
  }
  why = "unknown step \"" + std::string(verb) + "\" (wait, press, drag or type)";
  return false;
}

}  // namespace

std::optional<std::vector<ScriptStep>> ParseInputScript(std::string_view text, std::string& error) {
  std::vector<ScriptStep> steps;
  int number = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blanks at the end are no part of any step (a typed text keeps its inner ones).
    const std::string_view content = TrimRight(TrimLeft(line));
    if (content.empty() || content.front() == '#') continue;
    ScriptStep step;
    step.line = number;
    step.text = std::string(content);
    std::string why;
    if (!ParseStep(content, step, why)) {
      error = "line " + std::to_string(number) + ": " + why + ": " + step.text;
      return std::nullopt;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

std::optional<std::vector<ScriptStep>> LoadInputScript(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = "no script file " + path;
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxScriptBytes) {
    error = ec ? "cannot read the script " + path : "the script " + path + " is larger than 4 MB";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf())) {
    // An empty file reads as nothing through rdbuf; it is a script without steps.
    if (!in || size > 0) {
      error = "cannot read the script " + path;
      return std::nullopt;
    }
  }
  std::string why;
  auto steps = ParseInputScript(text.str(), why);
  if (!steps) error = path + ": " + why;
  return steps;
}

}  // namespace Framework
