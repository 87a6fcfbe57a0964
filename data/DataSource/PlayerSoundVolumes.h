#pragma once
// The sound manager's volumes, kept in the player record and written to the preference store.
#include "framework/IInterface/ISoundVolumes.h"

namespace engine {
class Engine;
}

namespace Framework::DataSource {

class PlayerSoundVolumes final : public IInterface::ISoundVolumes {
 public:
  std::optional<float> MusicVolume() const override;
  std::optional<float> SoundVolume() const override;
  void SetMusicVolume(float volume) override;
  void SetSoundVolume(float volume) override;

  // Installs it as the engine's volume source.
  static void Install(engine::Engine& engine);
};

}  // namespace Framework::DataSource
