/*
 * Walks UTF-8 text from the front and gives up at the first character that is not white space.
 */
#include "framework/Utilities/StringExtension.h"

namespace Framework::Utilities {

bool StringExtension::IsNullOrWhiteSpace(const char* text) {
  return !text || IsNullOrWhiteSpace(std::string_view(text));
}

bool StringExtension::IsNullOrWhiteSpace(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      ++i;
    } else if (text.substr(i, 2) == "\xC2\xA0") {  // U+00A0
      // Skips the whole encoded character; a sequence cut off by the end of the text does not
      // match and counts as text.
      i += 2;
    } else if (text.substr(i, 3) == "\xE3\x80\x80") {  // U+3000
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace Framework::Utilities
