/*
 * Registers an atlas's sprites as rectangles over one shared texture reference, after checking
 * that the texture has pixels.
 */
#include "engine/ui/AtlasSprites.h"

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRegistry.h"

namespace engine {

int RegisterAtlasSprites(SpriteRegistry& registry, const std::shared_ptr<const AtlasAsset>& atlas) {
  if (!atlas || !atlas->texture || !atlas->texture->HasPixels()) {
    Log::Error("atlas " + (atlas ? "\"" + atlas->path + "\"" : std::string("(none)")) + " has no usable texture");
    return 0;
  }
  TextureRef tex;
  tex.width = atlas->texture->width;
  tex.height = atlas->texture->height;
  tex.owner = atlas;  // the atlas holds its texture
  // Receives the owner as an untyped pointer and casts it back to AtlasAsset, so tex.owner must
  // stay the atlas. The pixels are looked up when this is called, not here.
  tex.decode = [](const void* owner) { return static_cast<const AtlasAsset*>(owner)->texture->Pixels().data(); };
  int n = 0;
  for (const SpriteRect& s : atlas->sprites)
    if (registry.Add(s.name, tex, Rect{static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.w),
                                       static_cast<float>(s.h)}))
      ++n;
  return n;
}

}  // namespace engine
