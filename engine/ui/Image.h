#pragma once
// Images: a sprite (looked up by name in the sprite registry) or a flat colour, optionally filled
// part-way; and a raw image showing a whole texture.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/template/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;
class SpriteRegistry;

class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.

  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool grey = false;  // drawn with the grey material (locked features)
  // A touch hits only where the sprite's alpha (0 to 1) is at least this; 0 takes the whole
  // rectangle. Without a sprite or its pixels the whole rectangle hits.
  float alphaHitTestMinimumThreshold = 0.0f;

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string name) {
    if (name != sprite_) ++spriteChanges_;
    sprite_ = std::move(name);
    spriteRegistry_ = nullptr;
  }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = math::Clamp01(v); }
  // The sprite's size in pixels as the rectangle's size; nothing when there is no sprite.
  bool SetNativeSize();
  // The sprite in the engine's registry (or in `registry`); null when it is not there.
  const Sprite* FindSprite() const;
  const Sprite* FindSprite(const SpriteRegistry* registry) const;

  void Populate(const DrawContext& ctx) const override;
  bool HitTest(const Vector2& local) const override;
  static const FieldTable& Schema();

 protected:
  bool SameLook() const override;
  void KeepLook() const override;

 private:
  // The fields of the look when last drawn (the sprite by its count of changes).
  struct Look {
    Type type;
    FillMethod fillMethod;
    int fillOrigin;
    bool fillClockwise, grey;
    float fillAmount;
    uint64_t spriteChanges;
    bool operator==(const Look&) const = default;
  };
  Look LookNow() const {
    return {type, fillMethod, fillOrigin, fillClockwise, grey, fillAmount_, spriteChanges_};
  }
  std::string sprite_;
  float fillAmount_ = 1.0f;
  uint64_t spriteChanges_ = 0;
  mutable Look drawn_{};
  // The last lookup, so a frame's drawing needs no search by name while the registry is unchanged.
  mutable const SpriteRegistry* spriteRegistry_ = nullptr;
  mutable uint64_t spriteVersion_ = 0;
  mutable const Sprite* spriteFound_ = nullptr;
};

template <>
struct EnumNames<Image::Type> {
  static constexpr const char* names[] = {"Simple", "Sliced", "Tiled", "Filled"};
};
template <>
struct EnumNames<Image::FillMethod> {
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial360"};
};

class RawImage final : public Graphic {
 public:
  TextureRef texture;
  Rect uvRect{0, 0, 1, 1};
  void Populate(const DrawContext& ctx) const override;

 protected:
  bool SameLook() const override;
  void KeepLook() const override;

 private:
  mutable const uint8_t* drawnPixels_ = nullptr;
  mutable int drawnWidth_ = 0, drawnHeight_ = 0;
  mutable Rect drawnUv_;
};

// Triangles in local space (relative to the pivot) in one colour. The raycast filter, when set,
// decides which local points hit, so a full-screen mask can let touches through its hole.
class MeshGraphic final : public Graphic {
 public:
  std::vector<Vector2> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  std::function<bool(Vector2 local)> raycastFilter;

  void SetRectangleWithHole(const Rect& outer, const Rect& hole);
  void Populate(const DrawContext& ctx) const override;
  bool HitTest(const Vector2& local) const override;

 protected:
  bool SameLook() const override;
  void KeepLook() const override;

 private:
  mutable std::vector<Vector2> drawnVertices_;
  mutable std::vector<uint32_t> drawnIndices_;
};

}  // namespace engine
