#pragma once
// Fills the sprite registry from an atlas asset; the registry's sprites keep the atlas's pixels
// alive without copying them.
#include <memory>

namespace engine {

class AtlasAsset;
class SpriteRegistry;

// Registers every sprite of the atlas; returns how many were registered (bad rectangles are
// logged and skipped).
int RegisterAtlasSprites(SpriteRegistry& registry, const std::shared_ptr<const AtlasAsset>& atlas);

}  // namespace engine
