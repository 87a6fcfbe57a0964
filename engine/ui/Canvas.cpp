/*
 * Works out a canvas's scale from the screen size, tells root canvases from nested ones, and keeps
 * the UiSystem's list of canvases in step with enabling, disabling and destruction. The field
 * tables for Canvas and CanvasGroup are built once, on first use.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/CanvasCache.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

float Canvas::ComputeScale() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  const Engine* e = engine();
  const ScreenSize screen = e ? Screen::SizeOf(*e) : ScreenSize{};
  float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  float rw = referenceResolution.x > 0 ? referenceResolution.x : w;
  float rh = referenceResolution.y > 0 ? referenceResolution.y : h;
  float m = math::Clamp01(matchWidthOrHeight);
  // Interpolate in log space so that halving and doubling weigh the same.
  float logW = std::log2(w / rw), logH = std::log2(h / rh);
  // At a match of 0.5, a screen twice the reference width and half its height gives logs 1 and -1,
  // which meet at 0, so the scale is 1; a plain average of 2 and 0.5 would give 1.25.
  float s = std::exp2(logW + (logH - logW) * m);
  // A screen side of 0 can lead to 0 or NaN here; both fail the test and give 1.
  return s > 0 ? s : 1.0f;
}

// Looks through the whole parent chain, not just the nearest parent. A disabled canvas above does
// not count, so switching one off can make this canvas a root.
bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (Canvas* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

const FieldTable& Canvas::Schema() {
  static const FieldTable table = FieldTable::Of<Canvas>()
                                      .Field("sortOrder", &Canvas::sortOrder)
                                      .Field("scaleMode", &Canvas::scaleMode)
                                      .Field("referenceResolution", &Canvas::referenceResolution)
                                      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
                                      .Alias("match")
                                      .Field("scaleFactor", &Canvas::scaleFactor);
  return table;
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::Require()) ui->AddCanvas(this);
}
void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Find()) ui->RemoveCanvas(this);
}
// The system was handed a plain pointer to this canvas, so it is taken back before the canvas is
// gone.
void Canvas::OnDestroy() {
  if (UiSystem* ui = UiSystem::Find()) ui->RemoveCanvas(this);
}

const FieldTable& CanvasGroup::Schema() {
  static const FieldTable table = FieldTable::Of<CanvasGroup>()
                                      .Field("alpha", &CanvasGroup::alpha)
                                      .Field("interactable", &CanvasGroup::interactable)
                                      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                                      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  return table;
}

}  // namespace engine
