/*
 * Turns loaded textures and atlases into named sprites, kept in a table here and mirrored in the
 * engine's SpriteRegistry. AddIconSprite sorts out the asset type, TextureOf wraps its pixels and
 * AddOne checks and stores each sprite. The grey material is loaded separately, on first request.
 */
#include "framework/Manager/IconSourceManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Manager {

// AddIconSprite calls this itself, so an earlier call is optional and repeated calls do nothing.
void IconSourceManager::Init() {
  if (IsLoad_) return;
  _sprites.reserve(320);
  IsLoad_ = true;
}

namespace {
engine::TextureRef TextureOf(const std::shared_ptr<engine::TextureAsset>& tex) {
  engine::TextureRef ref;
  if (!tex || !tex->HasPixels()) return ref;
  ref.width = tex->width;
  ref.height = tex->height;
  ref.owner = tex;  // the asset keeps the pixels alive
  // The pixels are fetched when `decode` is called, not here. Its cast relies on `owner` being a
  // TextureAsset, so the two must change together.
  ref.decode = [](const void* owner) { return static_cast<const engine::TextureAsset*>(owner)->Pixels().data(); };
  return ref;
}

// Creates the registry on first use; null only without an engine.
engine::SpriteRegistry* Registry() {
  auto* eng = engine::Engine::Current();
  if (!eng) return nullptr;
  if (auto* reg = eng->Get<engine::SpriteRegistry>()) return reg;
  return eng->Set(std::make_shared<engine::SpriteRegistry>());
}
}  // namespace

bool IconSourceManager::AddOne(const std::string& name, const engine::TextureRef& texture, const engine::Rect& rect) {
  // Comes before the bounds check, so a repeated name is refused without an error in the log.
  if (_sprites.count(name)) return false;
  // A rectangle may touch the far edge: in a texture 256 wide, x 192 with width 64 ends at 256 and
  // passes, while x 193 is refused.
  if (!texture.valid() || rect.x < 0 || rect.y < 0 || rect.x + rect.width > texture.width ||
      rect.y + rect.height > texture.height) {
    Utilities::Logger::Error("icon sprite \"" + name + "\" lies outside its texture; skipped");
    return false;
  }
  _sprites.emplace(name, engine::Sprite{name, texture, rect});
  // Without an engine the sprite still enters the table and only the registry is skipped.
  if (auto* reg = Registry()) reg->Add(name, texture, rect);
  return true;
}

int IconSourceManager::AddIconSprite(const std::string& iconName, const std::shared_ptr<engine::Asset>& asset) {
  Init();
  int added = 0;
  // A null asset fails both casts and ends in the logged error, with 0 returned.
  if (auto tex = std::dynamic_pointer_cast<engine::TextureAsset>(asset)) {
    auto ref = TextureOf(tex);
    added += AddOne(iconName, ref, engine::Rect{0, 0, static_cast<float>(ref.width), static_cast<float>(ref.height)});
  } else if (auto atlas = std::dynamic_pointer_cast<engine::AtlasAsset>(asset)) {
    auto ref = TextureOf(atlas->texture);
    for (const auto& s : atlas->sprites)
      added += AddOne(s.name, ref,
                      engine::Rect{static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.w),
                                   static_cast<float>(s.h)});
  } else {
    Utilities::Logger::Error("icon source \"" + iconName + "\" is not a texture or an atlas");
  }
  return added;
}

// The pointer survives later additions: unordered_map does not move its elements when it grows,
// and this class erases none.
const engine::Sprite* IconSourceManager::GetIconSprite(const std::string& iconName) const {
  auto it = _sprites.find(iconName);
  return it == _sprites.end() ? nullptr : &it->second;
}

std::shared_ptr<engine::MaterialAsset> IconSourceManager::GetUIDefaultGrayMaterial() {
  // A load that gives null is not remembered, so the next call tries again.
  if (!m_material)
    if (auto* store = engine::AssetStore::Current()) m_material = store->Load<engine::MaterialAsset>(kGrayMaterialPath);
  return m_material;
}

}  // namespace Framework::Manager
