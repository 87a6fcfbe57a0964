#pragma once
// A view of RGBA8 pixels owned elsewhere (an asset, a generated image). The owner handle keeps the
// pixels alive while a sprite or a raw image shows them; backends key their uploads on `pixels`.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct TextureRef {
  int width = 0;
  int height = 0;
  const uint8_t* pixels = nullptr;  // width * height * 4 bytes, rows top to bottom
  std::shared_ptr<const void> owner;
  bool valid() const { return pixels != nullptr && width > 0 && height > 0; }
};

// A texture made from pixels this process owns.
TextureRef MakeTexture(int width, int height, std::shared_ptr<const std::vector<uint8_t>> rgba);

}  // namespace engine
