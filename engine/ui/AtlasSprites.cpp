#include "engine/ui/AtlasSprites.h"

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRegistry.h"

namespace engine {

int RegisterAtlasSprites(SpriteRegistry& registry, const std::shared_ptr<const AtlasAsset>& atlas) {
  if (!atlas || !atlas->texture || atlas->texture->rgba.size() <
                                       static_cast<size_t>(atlas->texture->width) * atlas->texture->height * 4) {
    Log::Error("atlas " + (atlas ? "\"" + atlas->path + "\"" : std::string("(none)")) + " has no usable texture");
    return 0;
  }
  TextureRef tex;
  tex.width = atlas->texture->width;
  tex.height = atlas->texture->height;
  tex.pixels = atlas->texture->rgba.data();
  tex.owner = atlas;  // the atlas holds its texture
  int n = 0;
  for (const SpriteRect& s : atlas->sprites)
    if (registry.Add(s.name, tex, Rect{static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.w),
                                       static_cast<float>(s.h)}))
      ++n;
  return n;
}

}  // namespace engine
