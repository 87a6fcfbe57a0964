#pragma once
// Sprites by name: a region of a texture. The icon manager fills it from the atlases; images look
// their sprite up here when drawn, so a sprite registered later still shows.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/RectTransform.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
  std::string name;
  TextureRef texture;
  Rect rect;  // pixels in the texture, x/y from the top-left corner
};

class SpriteRegistry {
 public:
  // Adds or replaces a sprite; false (and an error logged) when the rectangle leaves the texture.
  bool Add(const std::string& name, TextureRef texture, const Rect& rect);
  const Sprite* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  void Remove(const std::string& name);
  void Clear();
  size_t size() const { return sprites_.size(); }
  // Changes with every change of any registry's content and never repeats, so a sprite found
  // earlier may be used while the registry and this value are the ones it was found with.
  uint64_t version() const { return version_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void Changed();
  std::unordered_map<std::string, Sprite, Hash, std::equal_to<>> sprites_;
  uint64_t version_ = 0;
};

}  // namespace engine
