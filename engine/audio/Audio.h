#pragma once
// Sound: audio sources on scene objects play clips through the engine's audio system, which hands
// them to an output (the window's mixer) and records every play, so headless runs and tests see
// what would be heard. Without an output nothing is heard and the sources still keep time: a clip
// that does not loop stops playing once its length has passed in real (unscaled) time.
//
// Voices: every source has one voice of its own while it exists (small numbers, reused), so an
// output can give each source a fixed channel; one-shots at a position play outside the sources.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Engine;
class AudioSource;

// Where sound goes. Volumes are 0 to 1.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Play(int voice, const AudioClipAsset& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  // A clip played once outside the voices.
  virtual void PlayOneShot(const AudioClipAsset& clip, float volume) = 0;
};

class AudioSystem {
 public:
  struct PlayRecord {
    int64_t frame;
    std::string_view path;  // the system's own copy, kept while the system lives
  };
  static constexpr size_t kKeptRecords = 1024;

  explicit AudioSystem(Engine& engine);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void SetOutput(std::shared_ptr<AudioOutput> output) { output_ = std::move(output); }
  AudioOutput* output() const { return output_.get(); }

  // Every play so far, oldest first (the last kKeptRecords of them), and how many there were.
  std::span<const PlayRecord> plays() const {
    const size_t n = std::min(plays_.size(), kKeptRecords);
    return std::span<const PlayRecord>(plays_).last(n);
  }
  uint64_t playCount() const { return playCount_; }
  void ClearPlays() { plays_.clear(); }
  // Told the asset path of every play (the run's trace writes them).
  void SetPlayObserver(std::function<void(int64_t frame, const std::string& path)> fn) { observer_ = std::move(fn); }

  // Plays a clip once at a world position at `volume`, outside every source.
  void PlayClipAtPoint(const AudioClipAsset& clip, const Vector3& position, float volume = 1.0f);

  // Internal: the sources' voices and plays.
  int TakeVoice(AudioSource* source);
  void ReleaseVoice(int voice);
  void NotePlay(const std::string& path);
  void Tick();

 private:
  Engine& engine_;
  uint64_t hook_ = 0;
  std::shared_ptr<AudioOutput> output_;
  std::vector<AudioSource*> voices_;  // by voice; null when free
  // Up to twice the kept records, the oldest half dropped at once when full; each path is copied
  // once, on its first play, so a long battle's sounds allocate nothing here.
  std::vector<PlayRecord> plays_;
  std::unordered_set<std::string> paths_;
  uint64_t playCount_ = 0;
  std::function<void(int64_t, const std::string&)> observer_;
};

class AudioSource final : public Component {
 public:
  AssetRef<AudioClipAsset> clip;  // template field "clip"
  bool loop = false;              // "loop"
  bool playOnAwake = false;       // "playOnAwake"

  static const FieldTable& Schema();

  void SetClip(std::shared_ptr<AudioClipAsset> c);
  float volume() const { return volume_; }
  // Applies at once, also while playing.
  void SetVolume(float v);

  // Plays the clip from its start (again, when it plays already); nothing without a clip.
  void Play();
  void Stop();
  void Pause();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  float time() const { return time_; }  // seconds into the clip
  int voice() const { return voice_; }

  // Advances the play position by `dt` seconds of real time.
  void Advance(float dt);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float volume_ = 1.0f;
  float time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  int voice_ = -1;
};

}  // namespace engine
