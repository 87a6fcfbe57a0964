/*
 * Builds a one-colour image, encodes it as PNG in memory and passes the bytes to the fixture's
 * Write.
 */
#include "tests/kit/AssetWorld.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fwtest {

void AssetWorldTest::WritePng(const std::string& relPath, int w, int h) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 200);
  int len = 0;
  unsigned char* png = stbi_write_png_to_mem(px.data(), w * 4, w, h, 4, &len);
  Write(relPath, std::string(reinterpret_cast<char*>(png), static_cast<size_t>(len)));
  // The encoder allocated this buffer; the string above holds its own copy.
  STBIW_FREE(png);
}

}  // namespace fwtest
