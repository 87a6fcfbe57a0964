#pragma once
// A canvas: the root of one layer of the user interface, drawn over the screen. Its scaler turns
// a reference resolution into the scale of the layer, matching the screen's width, height or a
// mix of both; canvases are drawn by sort order, and inside one in hierarchy order.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/template/EnumNames.h"

namespace engine {

struct CanvasCache;

class Canvas final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  Canvas();
  ~Canvas() override;

  int sortOrder = 0;
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.0f;  // 0: match width, 1: match height
  float scaleFactor = 1.0f;         // ConstantPixelSize

  // Scale from canvas units to screen pixels for its engine's screen.
  float ComputeScale() const;
  // True when no enabled canvas encloses this one.
  bool isRootCanvas() const;
  uint64_t order() const { return order_; }

  static const FieldTable& Schema();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class UiSystem;
  uint64_t order_ = 0;  // registration order, ties of sortOrder keep it
  Vector2 appliedSize_{-1.0f};
  float appliedScale_ = -1.0f;
  std::unique_ptr<CanvasCache> cache_;  // made when first walked as a root
};

template <>
struct EnumNames<Canvas::ScaleMode> {
  static constexpr const char* names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};

// Alpha, interactability and raycast blocking for everything below it.
class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static const FieldTable& Schema();
};

}  // namespace engine
