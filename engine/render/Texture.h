#pragma once
// A view of RGBA8 pixels owned elsewhere (an asset, a generated image). The owner handle keeps the
// pixels alive while a sprite or a raw image shows them; backends key their uploads on `data()`.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct TextureRef {
  int width = 0;
  int height = 0;
  const uint8_t* pixels = nullptr;  // width * height * 4 bytes, rows top to bottom
  std::shared_ptr<const void> owner;
  // Pixels made on first use (a texture decoded only when drawn or hit): `owner` answers them.
  const uint8_t* (*decode)(const void* owner) = nullptr;

  bool valid() const { return (pixels != nullptr || (decode && owner)) && width > 0 && height > 0; }
  // The pixels, made now when they are made on first use; null for an invalid texture.
  const uint8_t* data() const {
    if (pixels) return pixels;
    return decode && owner ? decode(owner.get()) : nullptr;
  }
};

// A texture made from pixels this process owns.
TextureRef MakeTexture(int width, int height, std::shared_ptr<const std::vector<uint8_t>> rgba);

}  // namespace engine
