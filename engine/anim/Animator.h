#pragma once
// The animator of a model: plays one clip of its clip set at a time on layer 0 and delivers the
// clip's events as time passes them. An event reaches the handlers registered under its function
// name on every component of the animator's own object (Component::RegisterMessage); the message
// carries the event's text, integer and float, and `event` is the AnimationEvent, whose `clip`
// tells the handler which clip it came from.
//
// Timing: animators advance in the frame's Animate phase on scaled time times their speed, so a
// time scale of 0 holds them. An event fires once per run of its clip, when the clip's time
// reaches it: on the first advance for an event at 0, and for an event exactly at the end of the
// clip on the advance that reaches the end. A looping clip starts over and fires its events again
// on every loop; a clip that does not loop stops at its end and no longer plays. A handler that
// plays another state (or stops or destroys the animator) ends the old clip's advance there: the
// events after it in that frame do not fire, and the new clip starts at its beginning.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TickSet.h"
#include "engine/core/UpdateOrder.h"

namespace engine {

class Animator final : public Component {
 public:
  AssetRef<ClipSetAsset> clips;  // template field "clips": the clip set's asset path
  float speed = 1.0f;            // template field "speed"
  std::string defaultState;      // template field "defaultState": played when the animator wakes

  static const FieldTable& Schema();

  void SetClips(std::shared_ptr<ClipSetAsset> set);
  const ClipSetAsset* clipSet() const { return clips.get(); }

  // Starts the state's clip at `normalizedTime` (0 = its start), replacing what played; the same
  // state restarts. False, with a warning, for a state the clip set lacks or a layer other than 0.
  bool Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
  // Holds the clip where it is; IsPlaying turns false.
  void Stop();
  const std::string& currentState() const;  // empty before the first Play
  const AnimationClip* currentClip() const { return clip_; }
  bool IsInState(const std::string& state) const { return clip_ && clip_->name == state; }
  // A clip runs: a looping one until another plays, one that does not loop until its end.
  bool isPlaying() const { return clip_ && playing_; }
  float time() const { return time_; }  // seconds into the current run of the clip
  int loopCount() const { return loops_; }

  // Advances by `deltaTime` seconds of scaled time (the frame does this; tests may too).
  void Advance(float deltaTime);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const AnimationClip* clip_ = nullptr;
  float time_ = 0;
  size_t nextEvent_ = 0;
  bool playing_ = false;
  int loops_ = 0;
  uint64_t runs_ = 0;  // counts Play and Stop, so an advance sees a handler change the clip
  MessageArg arg_;     // reused for every event: no allocation once its text has room
};

// The enabled animators of one engine (an engine service), advanced in the Animate phase.
class Animators final : public TickSet<Animator> {
 public:
  explicit Animators(Engine& engine) : TickSet(engine, FramePhase::Animate, HookOrder::kAnimators) {}
};

}  // namespace engine
