#pragma once
// Tween makers, free functions in engine::tw. Each starts a tween on the current engine's
// TweenManager (installed on first use when missing) and returns its handle; the tween starts on
// the next tween tick, when it captures its start value. Defaults: ease OutQuad, one loop,
// scaled time. Makers that take a transform target its game object: destroying the object kills
// the tween without completion. A null transform or callback logs an error and returns an inert
// handle.
//
//   tw::Scale(tip, Vector3(1, 1, 1), 0.1f);
//   auto seq = tw::Sequence();
//   seq.Append(tw::To(0, gain, 0.6f, [&](float v) { ... })).Append(tw::FadeTo(get, set, 0, 0.2f));
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Transform;
class RectTransform;

enum class PathType { Linear, CatmullRom };

enum class RotateMode {
  Fast,           // each axis takes the shorter way round (never more than 180 degrees)
  FastBeyond360,  // the Euler angles move straight from start to end (a 360 spins once)
};

namespace tw {

// The current engine's manager (installed when missing); null without an engine.
TweenManager* Manager();

// Position, world or local, whole or one axis.
Tween Move(Transform* t, Vector3 end, float duration);
Tween MoveLocal(Transform* t, Vector3 end, float duration);
Tween MoveX(Transform* t, float end, float duration);
Tween MoveY(Transform* t, float end, float duration);
Tween MoveZ(Transform* t, float end, float duration);
Tween MoveLocalX(Transform* t, float end, float duration);
Tween MoveLocalY(Transform* t, float end, float duration);
Tween MoveLocalZ(Transform* t, float end, float duration);
// Anchored position of a user-interface element.
Tween AnchorPos(RectTransform* t, Vector2 end, float duration);
Tween AnchorPosX(RectTransform* t, float end, float duration);
Tween AnchorPosY(RectTransform* t, float end, float duration);

// Local scale.
Tween Scale(Transform* t, Vector3 end, float duration);
Tween Scale(Transform* t, float end, float duration);
Tween ScaleX(Transform* t, float end, float duration);
Tween ScaleY(Transform* t, float end, float duration);
Tween ScaleZ(Transform* t, float end, float duration);

// Rotation to Euler angles in degrees, world or local.
Tween Rotate(Transform* t, Vector3 eulerEnd, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateLocal(Transform* t, Vector3 eulerEnd, float duration, RotateMode mode = RotateMode::Fast);

// A float from `from` to `to`, handed to `onValue` at every step.
Tween To(float from, float to, float duration, std::function<void(float)> onValue);
// Colour or only its alpha of anything with a getter and a setter (images, texts, groups wrap these).
Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
Tween FadeTo(std::function<Color()> get, std::function<void(Color)> set, float endAlpha, float duration);
// A bare alpha value (canvas groups).
Tween FadeTo(std::function<float()> get, std::function<void(float)> set, float endAlpha, float duration);

// Along a path from the current position through the waypoints, at constant speed. A Catmull-Rom
// path is sampled `resolution` times per waypoint segment.
Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type = PathType::CatmullRom,
           int resolution = 10, bool local = false);
// The same, the waypoints copied into a driver kept from an earlier path where there is one: a
// caller that reuses its own list allocates nothing.
Tween PathThrough(Transform* t, std::span<const Vector3> waypoints, float duration,
                  PathType type = PathType::CatmullRom, int resolution = 10, bool local = false);
// To `end` in `count` hops of `height` above the straight line.
Tween Jump(Transform* t, Vector3 end, float height, int count, float duration, bool local = false);
// Shakes the local scale by up to `strength`, `vibrato` times over the duration, fading out and
// ending on the scale it started from. Linear ease.
Tween ShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10);
Tween ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10);

// Types `text` over the duration, code point by code point. With `richText`, tags appear whole
// and tags still open in the typed part are closed, so each step is valid rich text.
Tween Text(std::function<void(const std::string&)> set, std::string text, float duration, bool richText = true);

// Calls `fn` after `seconds` (a tween with nothing to animate: kill it to cancel).
Tween Delay(float seconds, std::function<void()> fn);
TweenSequence Sequence();

int KillTweensOf(const Object* target, bool complete = false);
int KillTweensOf(const Transform* t, bool complete = false);  // its game object's tweens
int KillAll(bool complete = false);

}  // namespace tw
}  // namespace engine
