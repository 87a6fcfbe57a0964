#pragma once
// The icon sprites start-up makes from the icon atlases, by name, and the shared grey material.
// Sprites also go into the engine's sprite registry, so images can show them by name.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/render/SpriteRegistry.h"
#include "framework/Common/MonoSingleton.h"

namespace Framework::Manager {

class IconSourceManager final : public Common::MonoSingleton<IconSourceManager> {
 public:
  static constexpr const char* kGrayMaterialPath = "Material/UI_Default_Gray";

  bool IsLoad() const { return IsLoad_; }
  // Creates the sprite table once.
  void Init();
  // A texture becomes one sprite over the whole texture under `iconName`; an atlas gives one sprite
  // per named rectangle under the rectangle's name. Names already present keep their first sprite.
  // Returns the number of sprites added.
  int AddIconSprite(const std::string& iconName, const std::shared_ptr<engine::Asset>& asset);
  // Null when the table has no such name.
  const engine::Sprite* GetIconSprite(const std::string& iconName) const;
  std::shared_ptr<engine::MaterialAsset> GetUIDefaultGrayMaterial();
  size_t SpriteCount() const { return _sprites.size(); }

 private:
  bool AddOne(const std::string& name, const engine::TextureRef& texture, const engine::Rect& rect);

  bool IsLoad_ = false;
  std::shared_ptr<engine::MaterialAsset> m_material;
  std::unordered_map<std::string, engine::Sprite> _sprites;
};

}  // namespace Framework::Manager
