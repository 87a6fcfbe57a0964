#include "engine/template/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// One UTF-8 sequence from its lead byte (>= 0x80): its length when valid, or how many bytes one
// replacement character stands for. The rules are those of nlohmann's decoder, so the replaced
// text matches its "replace" handler: a bad lead byte is one replacement; a sequence broken by a
// byte that cannot continue it is one replacement and the byte is read again as a new start; a
// sequence cut off by the end of the text is one replacement.
struct Sequence {
  size_t length;
  bool valid;
};

Sequence ReadSequence(const unsigned char* p, size_t left) {
  const unsigned char lead = p[0];
  size_t need = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the first continuation byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) lo = 0xA0;  // no overlong forms
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return {1, false};
  }
  for (size_t k = 1; k <= need; ++k) {
    if (k >= left) return {left, false};
    const unsigned char c = p[k];
    if (c < lo || c > hi) return {k, false};
    lo = 0x80;
    hi = 0xBF;
  }
  return {need + 1, true};
}

// Bytes copied as they are: printable ASCII other than the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[static_cast<size_t>(c)] = c != '"' && c != '\\';
  return t;
}();

}  // namespace

void JsonWriter::Null() {
  Separate();
  out_.append("null", 4);
}

void JsonWriter::Bool(bool v) {
  Separate();
  if (v)
    out_.append("true", 4);
  else
    out_.append("false", 5);
}

void JsonWriter::Int(int64_t v) {
  Separate();
  if (v >= 0 && v < 10) {  // most saved numbers are counters at 0
    out_.push_back(static_cast<char>('0' + v));
    return;
  }
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, res.ptr);
}

void JsonWriter::Uint(uint64_t v) {
  Separate();
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, res.ptr);
}

void JsonWriter::Double(double v) {
  if (!std::isfinite(v)) {
    Null();
    return;
  }
  Separate();
  // nlohmann's own printer: its digits are not always the shortest (it prints
  // 8.837832999999999e+19 where the shortest form is 8.837833e+19), and saved texts carry them.
  char buf[64];
  const char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, static_cast<size_t>(end - buf));
}

void JsonWriter::String(std::string_view v) {
  Separate();
  Escaped(v);
}

void JsonWriter::Escaped(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  bool invalid = false;
  out_.push_back('"');
  size_t run = 0;  // start of the bytes still to copy as they are
  size_t i = 0;
  while (i < n) {
    while (i < n && kPlain[p[i]]) ++i;
    if (i == n) break;
    const unsigned char c = p[i];
    if (c >= 0x80) {
      const Sequence seq = ReadSequence(p + i, n - i);
      if (seq.valid) {
        i += seq.length;
        continue;
      }
      out_.append(s.data() + run, i - run);
      out_.append("\xEF\xBF\xBD", 3);
      i += seq.length;
      run = i;
      invalid = true;
      continue;
    }
    out_.append(s.data() + run, i - run);
    switch (c) {
      case '"': out_.append("\\\"", 2); break;
      case '\\': out_.append("\\\\", 2); break;
      case '\b': out_.append("\\b", 2); break;
      case '\f': out_.append("\\f", 2); break;
      case '\n': out_.append("\\n", 2); break;
      case '\r': out_.append("\\r", 2); break;
      case '\t': out_.append("\\t", 2); break;
      default: {
        const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out_.append(esc, 6);
      }
    }
    ++i;
    run = i;
  }
  out_.append(s.data() + run, n - run);
  out_.push_back('"');
  if (invalid) ++invalidTexts_;
}

}  // namespace engine
