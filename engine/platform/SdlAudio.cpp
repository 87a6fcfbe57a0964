/*
 * Plays the engine's clips through SDL2_mixer, with a fixed mixer channel for each voice and a
 * separate group for one-shots. OpenSdlAudio hands out an output only after Open has succeeded, so
 * the playing methods can rely on an open mixer. Both ways of playing get their decoded sound from
 * one cache keyed by clip path, which the destructor frees.
 */
#include "engine/platform/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class SdlMixerOutput final : public AudioOutput {
 public:
  // Channels of the sources (voices are small reused numbers: the sound pool's thirty, the music
  // and the fighters' own), then channels for one-shots, which never take a source's channel.
  static constexpr int kVoiceChannels = 64;
  static constexpr int kOneShotChannels = 16;

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning(std::string("sound is off: SDL audio could not start: ") + SDL_GetError());
      return false;
    }
    // Set step by step, so that after a failed Open the destructor undoes only what was started.
    audioStarted_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      Log::Warning(std::string("sound is off: the audio device could not be opened: ") + Mix_GetError());
      return false;
    }
    mixerOpen_ = true;
    Mix_AllocateChannels(kVoiceChannels + kOneShotChannels);
    // Reserving channels 0 to 63 keeps them out of the search for a free channel, so one-shots
    // land on 64 to 79.
    Mix_ReserveChannels(kVoiceChannels);
    return true;
  }

  ~SdlMixerOutput() override {
    if (mixerOpen_) {
      // Playback stops before the chunks it reads are freed, and the chunks go before the mixer
      // closes.
      Mix_HaltChannel(-1);
      for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
      Mix_CloseAudio();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Play(int voice, const AudioClipAsset& clip, float volume, bool loop) override {
    if (voice < 0 || voice >= kVoiceChannels) {
      if (!warnedVoices_) Log::Warning("more audio sources than mixer channels: the extra ones stay silent");
      warnedVoices_ = true;
      return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // Set before the start, so the sound does not begin at the channel's previous volume.
    Mix_Volume(voice, Level(volume));
    Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
  }

  void Stop(int voice) override {
    if (voice >= 0 && voice < kVoiceChannels) Mix_HaltChannel(voice);
  }

  void SetVolume(int voice, float volume) override {
    if (voice >= 0 && voice < kVoiceChannels) Mix_Volume(voice, Level(volume));
  }

  void PlayOneShot(const AudioClipAsset& clip, float volume) override {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);  // a full set of one-shot channels drops it
    // The channel is known only once the mixer has picked one, so here the volume follows the
    // start.
    if (channel >= 0) Mix_Volume(channel, Level(volume));
  }

 private:
  // Clamps, then rounds to the mixer's 0 to 128 scale: 0.3 gives 38.4, plus 0.5 is 38.9, cut to
  // 38.
  static int Level(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

  // Decoded once per clip path and kept (clips are never unloaded during a run).
  Mix_Chunk* ChunkFor(const AudioClipAsset& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!clip.bytes.empty()) {
      SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
      chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    }
    if (!chunk) Log::Error("audio clip " + clip.path + " cannot be played: " + Mix_GetError());
    // A failure is stored as null too, so a bad clip is tried and logged only once.
    chunks_[clip.path] = chunk;
    return chunk;
  }

  bool audioStarted_ = false;
  bool mixerOpen_ = false;
  bool warnedVoices_ = false;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace

std::shared_ptr<AudioOutput> OpenSdlAudio() {
  auto out = std::make_shared<SdlMixerOutput>();
  if (!out->Open()) return nullptr;
  return out;
}

}  // namespace engine
