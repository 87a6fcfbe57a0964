/*
 * Keeps the playing state and position of audio sources and reports their plays to an optional
 * output. A source takes a voice from the system in Awake and gives it back in OnDestroy; between
 * the two, that number identifies it to the output. Position is tracked here from the clip's
 * length, never asked of the output, so a source ends its clip with or without one.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/UpdateOrder.h"
#include "engine/template/FieldTable.h"

namespace engine {

// ---- AudioSystem ----

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
  // Reserved to the size at which NotePlay trims, so the vector does not grow while playing.
  plays_.reserve(2 * kKeptRecords);
  // Sources keep time after the frame's animation, on real time (sound does not slow down).
  hook_ = engine.AddFrameHook(FramePhase::Animate, [this] { Tick(); }, HookOrder::kAudio);
}

AudioSystem::~AudioSystem() { engine_.RemoveFrameHook(hook_); }

// Takes the lowest free slot and grows the list only when none is free, which keeps voice numbers
// small.
int AudioSystem::TakeVoice(AudioSource* source) {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i]) {
      voices_[i] = source;
      return static_cast<int>(i);
    }
  voices_.push_back(source);
  return static_cast<int>(voices_.size() - 1);
}

void AudioSystem::ReleaseVoice(int voice) {
  if (voice >= 0 && static_cast<size_t>(voice) < voices_.size()) voices_[static_cast<size_t>(voice)] = nullptr;
}

void AudioSystem::NotePlay(const std::string& path) {
  ++playCount_;
  const int64_t frame = engine_.time().frameCount;
  auto known = paths_.find(path);
  if (known == paths_.end()) known = paths_.insert(path).first;
  // At 2048 records the oldest 1024 go in one move, instead of shifting the vector on every play.
  if (plays_.size() >= 2 * kKeptRecords) plays_.erase(plays_.begin(), plays_.begin() + kKeptRecords);
  // The record only views the string in the set. Set elements stay in place when the set grows, so
  // older views remain valid.
  plays_.push_back({frame, *known});
  if (observer_) observer_(frame, *known);
}

void AudioSystem::PlayClipAtPoint(const AudioClipAsset& clip, const Vector3&, float volume) {
  // The camera's listener hears every one-shot alike: the battle's sounds are all near it.
  NotePlay(clip.path);
  if (output_) output_->PlayOneShot(clip, math::Clamp01(volume));
}

void AudioSystem::Tick() {
  const float dt = static_cast<float>(engine_.time().unscaledDeltaTime);
  for (AudioSource* s : voices_)
    if (s) s->Advance(dt);
}

// ---- AudioSource ----

const FieldTable& AudioSource::Schema() {
  static const FieldTable table = FieldTable::Of<AudioSource>()
                                      .Field("clip", &AudioSource::clip)
                                      .Field("volume", &AudioSource::volume, &AudioSource::SetVolume)
                                      .Field("loop", &AudioSource::loop)
                                      .Field("playOnAwake", &AudioSource::playOnAwake);
  return table;
}

void AudioSource::SetClip(std::shared_ptr<AudioClipAsset> c) {
  if (c == clip.shared() && (!c || c->path == clip.path())) return;  // the same clip again: no copy
  if (!c) {
    clip = AssetRef<AudioClipAsset>();
    return;
  }
  const std::string& path = c->path;
  clip.Assign(path, std::move(c));
}

void AudioSource::SetVolume(float v) {
  volume_ = math::Clamp01(v);
  // Without a voice the volume is only stored, and Play passes it on later.
  if (voice_ < 0) return;
  if (AudioOutput* out = engine()->GetOrAdd<AudioSystem>(*engine()).output(); out && playing_)
    out->SetVolume(voice_, volume_);
}

void AudioSource::Play() {
  if (!clip || voice_ < 0) return;
  AudioSystem& audio = engine()->GetOrAdd<AudioSystem>(*engine());
  time_ = 0;
  playing_ = true;
  paused_ = false;
  audio.NotePlay(clip->path);
  if (AudioOutput* out = audio.output()) out->Play(voice_, *clip, volume_, loop);
}

void AudioSource::Stop() {
  // Noted before the flags are cleared. A second Stop, as when OnDestroy follows OnDisable, sends
  // the output nothing.
  const bool sounding = playing_ || paused_;
  playing_ = false;
  paused_ = false;
  time_ = 0;
  if (!sounding || voice_ < 0) return;
  if (AudioSystem* audio = engine() ? engine()->Get<AudioSystem>() : nullptr)
    if (AudioOutput* out = audio->output()) out->Stop(voice_);
}

void AudioSource::Pause() {
  if (!playing_) return;
  // The mixer's channel is stopped: a paused source counts as idle and is reused from the start.
  playing_ = false;
  paused_ = true;
  if (AudioSystem* audio = engine()->Get<AudioSystem>())
    if (AudioOutput* out = audio->output()) out->Stop(voice_);
}

void AudioSource::Advance(float dt) {
  if (!playing_ || !clip) return;
  time_ += dt;
  const float length = clip->length;
  if (time_ < length) return;
  if (loop && length > 0.0f) {
    // A 2 second loop at 2.15 continues at 0.15, so the overshoot is kept. A zero length never
    // gets here, where fmod would give NaN.
    time_ = std::fmod(time_, length);
    return;
  }
  playing_ = false;
  time_ = 0;
}

void AudioSource::Awake() {
  // The voice must come first, since Play does nothing without one.
  voice_ = engine()->GetOrAdd<AudioSystem>(*engine()).TakeVoice(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  if (AudioSystem* audio = engine() ? engine()->Get<AudioSystem>() : nullptr) audio->ReleaseVoice(voice_);
  voice_ = -1;
}

}  // namespace engine
