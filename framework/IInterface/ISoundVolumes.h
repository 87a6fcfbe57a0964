#pragma once
// Where the player's saved volumes live (the player record, which the data library owns). The
// sound manager reads them when a sound starts and writes them when the player changes them; the
// data library installs the implementation as an engine service.
#include <optional>

namespace Framework::IInterface {

class ISoundVolumes {
 public:
  virtual ~ISoundVolumes() = default;
  // The record's volume, 0 to 1; nothing while no player record has loaded.
  virtual std::optional<float> MusicVolume() const = 0;
  virtual std::optional<float> SoundVolume() const = 0;
  // Into the record (when there is one) and the preference store.
  virtual void SetMusicVolume(float volume) = 0;
  virtual void SetSoundVolume(float volume) = 0;
};

}  // namespace Framework::IInterface
