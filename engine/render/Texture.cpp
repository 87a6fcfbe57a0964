/*
 * Builds a texture view only when the buffer is large enough: 2 by 3 pixels need 24 bytes.
 */
#include "engine/render/Texture.h"

namespace engine {

TextureRef MakeTexture(int width, int height, std::shared_ptr<const std::vector<uint8_t>> rgba) {
  TextureRef t;
  if (!rgba || width <= 0 || height <= 0 || rgba->size() < static_cast<size_t>(width) * height * 4) return t;
  t.width = width;
  t.height = height;
  t.pixels = rgba->data();
  t.owner = std::move(rgba);
  return t;
}

}  // namespace engine
