/*
 * Moves a clip's time forward and sends the events it passes to the animator's own object. Play
 * sets the time and the next event due, and the Animators service, which holds the component while
 * it is enabled, drives Advance. SetClips, Play and Stop all raise runs_, which is how Advance
 * notices that a handler it has just called changed what is playing.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/template/FieldTable.h"

namespace engine {

namespace {
// currentState returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;
// A clip whose length cannot hold its loops: at most this many runs in one advance.
constexpr int kMaxLoopsPerAdvance = 64;
}  // namespace

const FieldTable& Animator::Schema() {
  static const FieldTable table = FieldTable::Of<Animator>()
                                      .Field("clips", &Animator::clips)
                                      .Field("speed", &Animator::speed)
                                      .Field("defaultState", &Animator::defaultState);
  return table;
}

// clip_ points into the old set, which may be freed here, so it is cleared. Nothing plays until
// the next Play; defaultState is not started again.
void Animator::SetClips(std::shared_ptr<ClipSetAsset> set) {
  std::string path = set ? set->path : std::string();
  clips = AssetRef<ClipSetAsset>(std::move(path), std::move(set));
  clip_ = nullptr;
  playing_ = false;
  ++runs_;
}

const std::string& Animator::currentState() const { return clip_ ? clip_->name : kNoState; }

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (layer != 0) {
    Log::Warning("animator on '" + (gameObject() ? gameObject()->name() : std::string()) + "': layer " +
                 std::to_string(layer) + " does not exist");
    return false;
  }
  const AnimationClip* c = clips ? clips->Find(state) : nullptr;
  if (!c) {
    Log::Warning("animator on '" + (gameObject() ? gameObject()->name() : std::string()) + "': no state \"" + state +
                 "\"" + (clips ? " in " + clips.path() : std::string(" (no clip set)")));
    return false;
  }
  clip_ = c;
  time_ = std::clamp(normalizedTime, 0.0f, 1.0f) * c->length;
  // Events before the starting point are skipped, one exactly on it is kept: a 0.8 s clip started
  // at 0.5 begins at 0.4 s, passes over an event at 0.3 and still fires one at 0.4.
  nextEvent_ = 0;
  while (nextEvent_ < c->events.size() && c->events[nextEvent_].time < time_) ++nextEvent_;
  playing_ = true;
  loops_ = 0;
  ++runs_;
  return true;
}

void Animator::Stop() {
  playing_ = false;
  ++runs_;
}

void Animator::Advance(float deltaTime) {
  if (!clip_ || !playing_) return;
  const float step = deltaTime * speed;
  // Written as a negation so that NaN is refused along with zero and negative steps; a clip never
  // runs backwards.
  if (!(step > 0.0f)) return;
  const uint64_t run = runs_;
  float end = time_ + step;
  for (int pass = 0;; ++pass) {
    const AnimationClip& c = *clip_;
    const bool reachesEnd = end >= c.length;
    const float upto = reachesEnd ? c.length : end;
    while (nextEvent_ < c.events.size()) {
      const AnimationEvent& e = c.events[nextEvent_];
      // Short of the clip's end the range is half open: going from 0.25 to 0.5, an event at 0.5
      // waits for the next advance. At the end it is closed, because no later advance of this run
      // could deliver it.
      if (reachesEnd ? e.time > upto : e.time >= upto) break;
      // Moved on before the handler runs, so a Play inside the handler keeps the index it sets.
      ++nextEvent_;
      arg_.text.assign(e.stringParameter);
      arg_.intValue = e.intParameter;
      arg_.floatValue = e.floatParameter;
      arg_.event = &e;
      GameObject* o = gameObject();
      if (!o) return;
      o->SendMessage(e.functionName, arg_);
      // The handler changed the clip, stopped it or took the animator away: the rest is dropped.
      if (runs_ != run || IsDestroying() || !isActiveAndEnabled()) return;
    }
    if (!reachesEnd) {
      time_ = end;
      return;
    }
    if (!c.loop) {
      time_ = c.length;
      playing_ = false;
      return;
    }
    ++loops_;
    nextEvent_ = 0;
    time_ = 0;
    // A clip of no length would never use up the step, so it gets one run per advance. At the loop
    // cap the rest of the step is dropped and the clip stands at 0.
    if (c.length <= 0.0f || pass + 1 >= kMaxLoopsPerAdvance) return;
    // The remainder carries into the next run: length 1, time 0.75 and step 1.5 give an end of
    // 2.25, then 1.25, then 0.25, with two loops counted.
    end -= c.length;
  }
}

void Animator::Awake() {
  if (!defaultState.empty() && clips) Play(defaultState);
}

void Animator::OnEnable() { engine()->GetOrAdd<Animators>(*engine()).Add(this); }

void Animator::OnDisable() {
  if (Animators* set = engine()->Get<Animators>()) set->Remove(this);
}

}  // namespace engine
