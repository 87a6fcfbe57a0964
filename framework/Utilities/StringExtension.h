#pragma once
// Blank-text tests. A null pointer stands for a missing text.
#include <string>
#include <string_view>

namespace Framework::Utilities {

class StringExtension {
 public:
  // True for a missing text, an empty one, or one of white space only (ASCII white space,
  // the no-break space and the ideographic space 　).
  static bool IsNullOrWhiteSpace(const char* text);
  static bool IsNullOrWhiteSpace(std::string_view text);
  static bool IsNullOrWhiteSpace(const std::string* text) { return !text || IsNullOrWhiteSpace(std::string_view(*text)); }
  static bool IsNullOrWhiteSpace(const std::string& text) { return IsNullOrWhiteSpace(std::string_view(text)); }
  template <class T>
  static bool IsNotNullOrWhiteSpace(const T& text) {
    return !IsNullOrWhiteSpace(text);
  }
};

}  // namespace Framework::Utilities
