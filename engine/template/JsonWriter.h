#pragma once
// A streaming JSON writer: appends compact JSON text to a string the caller owns (and can reuse,
// so a write of a known size allocates nothing). No document is built.
//
// The text is byte for byte what nlohmann::json's dump() prints for the same values: no spaces;
// strings escaped as \" \\ \b \f \n \r \t and \u00XX (lowercase hex) for the other control
// characters, UTF-8 passed through; integers in decimal; doubles in nlohmann's own number format
// ("0.8", "1.0", "1e+20", "1.5e-05"), non-finite ones as null. Saved texts depend on this: an
// unchanged record must print to the text that was stored.
//
// Where dump() throws on invalid UTF-8, the writer puts U+FFFD in place of each bad sequence (as
// dump() does with its "replace" handler) and counts it, so the caller can report it.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void BeginObject() {
    Separate();
    out_.push_back('{');
    comma_ = false;
  }
  void EndObject() {
    out_.push_back('}');
    comma_ = true;
  }
  void BeginArray() {
    Separate();
    out_.push_back('[');
    comma_ = false;
  }
  void EndArray() {
    out_.push_back(']');
    comma_ = true;
  }
  // The key of the next value inside an object.
  void Key(std::string_view key) {
    Separate();
    Escaped(key);
    out_.push_back(':');
    comma_ = false;
  }

  void Null();
  void Bool(bool v);
  void Int(int64_t v);
  void Uint(uint64_t v);
  void Double(double v);
  void String(std::string_view v);

  // Texts with invalid UTF-8 written so far.
  int invalidTexts() const { return invalidTexts_; }

 private:
  void Separate() {
    if (comma_) out_.push_back(',');
    comma_ = true;
  }
  void Escaped(std::string_view s);

  std::string& out_;
  bool comma_ = false;  // a value stands before the next one at this level
  int invalidTexts_ = 0;
};

}  // namespace engine
