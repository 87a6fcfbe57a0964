#pragma once
// Tween handles. A handle names one running tween (or sequence) of the TweenManager; it is cheap
// to copy and turns inert (every call does nothing, queries answer "not active") once the tween
// has finished or been killed, or its engine has gone, so holders never need to clear it. A handle
// is a weak life (engine/core/Lifetime.h) of the tween's record: the same slot + generation scheme
// as references to objects.
//
//   Tween t = tw::MoveLocalX(banner, 0.0f, 0.3f).SetEase(Ease::OutElastic).OnComplete([] { ... });
//   t.Kill();                       // no completion
//
// The tween makers live in engine/Tweens.h (namespace engine::tw).
#include <cstdint>
#include <functional>

#include "engine/core/Lifetime.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
class TweenManager;

enum class LoopType {
  Restart,      // each loop runs from the start again
  Yoyo,         // every other loop runs backwards
  Incremental,  // each loop goes on from the last one's end by the same change
};

class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // Seconds before the tween starts; start values are captured when it does. Ignored once started.
  Tween& SetDelay(float seconds);
  // count -1 loops forever (not inside a sequence).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Real time: keeps running when the time scale is 0.
  Tween& SetRealtime(bool realtime = true);
  Tween& SetUpdate(bool realtime) { return SetRealtime(realtime); }
  // The end value is an offset from the start value (taken when the tween starts).
  Tween& SetRelative(bool relative = true);
  // The object whose destruction kills the tween (no completion), and that kills by target find.
  // Transform makers set the transform's game object already; a tween of a transform still dies
  // with that transform's object when another target is set.
  Tween& SetTarget(Object* target);
  Tween& OnComplete(std::function<void()> fn);
  // After every step that applied a value (the last one included, before completion).
  Tween& OnUpdate(std::function<void()> fn);
  // When the tween goes, by completion or by a kill.
  Tween& OnKill(std::function<void()> fn);

  // Stops the tween; with `complete` it first jumps to the end and runs its completion.
  void Kill(bool complete = false);
  // Jumps to the end of the last loop (an endless tween: of the current loop) and completes.
  void Complete();
  void Pause();
  void Play();

  bool IsActive() const;
  // Active and not paused (a tween waiting out its delay is playing).
  bool IsPlaying() const;
  // Seconds played since the delay ended, loops included.
  float Elapsed() const;
  // One loop, or all loops (infinity for endless ones).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenManager;
  explicit Tween(WeakLife record) : record_(record) {}

  WeakLife record_;
};

// A timeline of tweens. The sequence owns what it holds: killing it kills them, and they no longer
// run on their own. Build it before it starts (the frame after creation): a running sequence takes
// no more entries, and each entry is set up (delay, loops) before it is added. Sequences run
// linearly in time (their ease is not used); their loops restart (Yoyo and Incremental act as
// Restart). Entries follow the sequence's clock (its SetRealtime), not their own.
class TweenSequence : public Tween {
 public:
  TweenSequence() = default;

  // At the current end of the sequence.
  TweenSequence& Append(Tween tween);
  // Together with the last appended, joined or inserted entry.
  TweenSequence& Join(Tween tween);
  TweenSequence& Insert(float at, Tween tween);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> fn);
  TweenSequence& InsertCallback(float at, std::function<void()> fn);

 private:
  friend class TweenManager;
  using Tween::Tween;
  explicit TweenSequence(const Tween& t) : Tween(t) {}
};

}  // namespace engine
