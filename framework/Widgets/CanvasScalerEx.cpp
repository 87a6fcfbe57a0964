/*
 * Picks the canvas's match from the screen's height-to-width ratio, measured once in Awake.
 */
#include "framework/Widgets/CanvasScalerEx.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/Screen.h"

const engine::FieldTable& CanvasScalerEx::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<CanvasScalerEx>()
                                              .Field("maxAspectRatio", &CanvasScalerEx::maxAspectRatio)
                                              .Field("minAspectRatio", &CanvasScalerEx::minAspectRatio);
  return table;
}

void CanvasScalerEx::Awake() {
  const engine::ScreenSize size = engine::Screen::SizeOf(*engine());
  // Avoids a division by zero; the canvas then keeps its template match.
  if (size.width <= 0 || size.height <= 0) return;
  aspectRatio = static_cast<float>(size.height) / static_cast<float>(size.width);
  MatchHeightOrWidth();
}

void CanvasScalerEx::MatchHeightOrWidth() {
  auto* canvas = gameObject()->GetComponent<engine::Canvas>();
  if (!canvas) return;
  // By the default limits, 1280x1024 gives 0.8 and matches the width, 2400x1080 gives 0.45 and
  // matches the height, while 1024x768, exactly 0.75, changes nothing.
  if (aspectRatio > maxAspectRatio)
    canvas->matchWidthOrHeight = 0.0f;
  else if (aspectRatio < minAspectRatio)
    canvas->matchWidthOrHeight = 1.0f;
}
