#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/template/Template.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ComputeScale() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float rw = referenceResolution.x > 0 ? referenceResolution.x : w;
  float rh = referenceResolution.y > 0 ? referenceResolution.y : h;
  float m = math::Clamp01(matchWidthOrHeight);
  // Interpolate in log space so that halving and doubling weigh the same.
  float logW = std::log2(w / rw), logH = std::log2(h / rh);
  float s = std::exp2(logW + (logH - logW) * m);
  return s > 0 ? s : 1.0f;
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (Canvas* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

void Canvas::Read(Fields& f) {
  f.Get("sortOrder", sortOrder);
  int mode = static_cast<int>(scaleMode);
  f.GetEnum("scaleMode", mode, {"ConstantPixelSize", "ScaleWithScreenSize"});
  scaleMode = static_cast<ScaleMode>(mode);
  f.Get("referenceResolution", referenceResolution);
  f.Get("match", matchWidthOrHeight);
  f.Get("matchWidthOrHeight", matchWidthOrHeight);
  f.Get("scaleFactor", scaleFactor);
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::Require()) ui->AddCanvas(this);
}
void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Find()) ui->RemoveCanvas(this);
}
void Canvas::OnDestroy() {
  if (UiSystem* ui = UiSystem::Find()) ui->RemoveCanvas(this);
}

void CanvasGroup::Read(Fields& f) {
  f.Get("alpha", alpha);
  f.Get("interactable", interactable);
  f.Get("blocksRaycasts", blocksRaycasts);
  f.Get("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
