/*
 * Keeps named texture regions and stamps every change with a new version. Add checks the rectangle
 * before touching the map, so a refused sprite leaves an earlier one of that name in place.
 */
#include "engine/render/SpriteRegistry.h"

#include "engine/core/Log.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_versions{0};
}  // namespace

void SpriteRegistry::Changed() { version_ = ++g_versions; }

void SpriteRegistry::Remove(const std::string& name) {
  if (sprites_.erase(name)) Changed();
}

void SpriteRegistry::Clear() {
  sprites_.clear();
  Changed();
}

bool SpriteRegistry::Add(const std::string& name, TextureRef texture, const Rect& rect) {
  if (!texture.valid() || rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
      rect.x + rect.width > static_cast<float>(texture.width) ||
      rect.y + rect.height > static_cast<float>(texture.height)) {
    Log::Error("sprite \"" + name + "\": rectangle outside its texture or no texture; not registered");
    return false;
  }
  // A replacement is written into the existing entry: a pointer from Find keeps its address while
  // the contents change under it.
  Sprite& s = sprites_[name];
  s.name = name;
  s.texture = std::move(texture);
  s.rect = rect;
  Changed();
  return true;
}

const Sprite* SpriteRegistry::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace engine
