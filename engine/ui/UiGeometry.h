#pragma once
// Conversions between the screen, the world and rectangles of the user interface. Canvases are
// drawn over the screen, so a rectangle under a canvas has world coordinates in screen pixels and
// needs no camera; a camera is used only for rectangles placed in the 3D world.
#include "engine/math/Math.h"
#include "engine/core/RectTransform.h"

namespace engine {

class Camera;

namespace ui {

// A screen point in the rectangle's local space (relative to its pivot); false when it cannot
// be mapped (zero scale, or a ray parallel to a world rectangle).
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen, const Camera* camera,
                                        Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screen, const Camera* camera);
// A world point on the screen; a null camera means the point already is in screen pixels.
Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
// The screen centre of a rectangle.
Vector2 ScreenCenter(const RectTransform* rect);
// Bounds of `child` in the local space of `root`.
Rect CalculateRelativeRectBounds(const RectTransform* root, const RectTransform* child);

}  // namespace ui
}  // namespace engine
