/*
 * Builds an overlay with one text label, smooths the frame time in Update and writes it out in
 * LateUpdate.
 */
#include "framework/Widgets/FPSDisplay.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

std::string FPSDisplay::Readout(float dt) {
  // A zero frame time reads as 0 fps instead of dividing by zero; 0.02 gives "20.0 ms (50 fps)".
  const float fps = dt > 0 ? 1.0f / dt : 0.0f;
  return fmt::format("{:.1f} ms ({:.0f} fps)", dt * 1000.0f, fps);
}

void FPSDisplay::Awake() {
  const engine::ScreenSize screen = engine::Screen::SizeOf(*engine());
  // Integer arithmetic: 1080 gives 21, and a height below 50 gives 0, which is why the font size
  // is held to at least 1.
  const int height = screen.height * 2 / 100;
  rect = engine::Rect{0, 0, static_cast<float>(screen.width), static_cast<float>(height)};
  // A canvas of its own at one screen pixel a unit, above the views.
  auto* overlay = engine::GameObject::Create("[fps]", nullptr, true);
  overlay->SetLayer("UI");
  auto* canvas = overlay->AddComponent<engine::Canvas>();
  canvas->sortOrder = kSortOrder;
  canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
  auto* label = engine::GameObject::Create("Readout", overlay, true);
  label->SetLayer("UI");
  auto* rt = label->rectTransform();
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  rt->SetAnchoredPosition({rect.x, -rect.y});
  rt->SetSizeDelta({rect.width, rect.height});
  auto* text = label->AddComponent<engine::Text>();
  text->alignment = engine::TextAnchor::UpperLeft;
  text->SetFontSize(std::max(1, height));
  text->wrap = false;
  text->color = {1, 1, 1, 1};
  style = text;
  overlay_ = overlay;
}

void FPSDisplay::OnDestroy() {
  // The overlay was created without a parent, so it has to be destroyed explicitly.
  if (auto* o = overlay_.get()) engine::Destroy(o);
}

// Closes a tenth of the gap each update. Starting from 0 with steady 20 ms frames it reads 2, then
// 3.8 ms, so the first readouts show too high a rate.
void FPSDisplay::SmoothFrameTime() { deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

void FPSDisplay::DrawReadout() {
  if (auto* t = style.get()) t->SetText(Readout(deltaTime));
}
