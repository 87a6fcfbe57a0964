#pragma once
// The game's music and sound effects: one music source and a fixed pool of effect sources on
// child objects of the manager. An effect takes the first idle source in creation order and is
// dropped when every source plays. Clips are loaded once and cached by path; volumes are the
// player's settings, read when a sound starts and applied at once when they change.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Math.h"
#include "framework/Common/MonoSingleton.h"

namespace engine {
class AudioSource;
}

namespace Framework::Manager {

class SoundManager final : public Common::MonoSingleton<SoundManager> {
 public:
  class SoundModel {
   public:
    engine::AudioSource* Source = nullptr;
    std::string Path;  // the clip path last given to the source; empty until first use
  };

  static constexpr int AudioPoolCount = 30;
  static constexpr const char* musicVolumePrefs = "MusicVolume";
  static constexpr const char* soundVolumePrefs = "SoundVolume";

  // The cached clip of a path, loaded on first request; null (logged, not cached) when missing.
  std::shared_ptr<engine::AudioClipAsset> GetSoundClip(const std::string& path);

  void PlayMusic(const std::string& path, bool isLoop);
  void StopMusic();
  void PlaySound(const std::string& path) { PlaySound(path, false); }
  void PlaySound(const std::string& path, bool isLoop);
  // One-shot sounds of views and battle code.
  void PlayClickSound(const std::string& path);
  // The common button sound.
  void PlayClickSound();
  // The common button sound of a view, where the sound manager is up (a test's world may have none).
  static void Click();
  bool IsPlaying(const std::string& path);
  void StopSound(const std::string& path);
  // Every pooled effect source; the music plays on.
  void StopAll();
  // Once at a world position at full volume, outside the pool.
  void Play3dSound(const std::string& path, const engine::Vector3& position);
  void SetVolume(float music, float sound);
  void ChangeMusicVolume(float volume);
  void ChangeSoundVolume(float volume);
  // The first pooled source that is not playing, in creation order; null when all play.
  SoundModel* GetSoundSource();

  engine::AudioSource* musicSource() const { return musicSoundSource; }
  const std::vector<SoundModel>& sources() const { return soundSourceList; }
  // The player's volumes; 1 while no player record has loaded.
  float MusicVolume() const;
  float SoundVolume() const;

 protected:
  void OnCreated() override;

 private:
  void BuildSourcePool();

  engine::AudioSource* musicSoundSource = nullptr;
  std::vector<SoundModel> soundSourceList;
  std::unordered_map<std::string, std::shared_ptr<engine::AudioClipAsset>> _audioClipDict;
};

}  // namespace Framework::Manager
