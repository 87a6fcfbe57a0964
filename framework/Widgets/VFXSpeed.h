#pragma once
// Holds a particle effect at one moment: every frame each particle effect on its object and below
// is simulated again from its start to `time` seconds. Particle effects take part through the
// small interface below, which the engine's particle system implements.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Framework::IInterface {

// A particle effect that can be played and re-simulated from its start.
class IParticleEffect {
 public:
  virtual ~IParticleEffect() = default;
  virtual void Play() = 0;
  // Restarts the effect and advances it `seconds` from its start.
  virtual void Simulate(float seconds) = 0;
};

}  // namespace Framework::IInterface

class VFXSpeed : public engine::Component {
 public:
  std::vector<Framework::IInterface::IParticleEffect*> particleSystems;  // found at start
  float time = 0;

  void Start() override;
  void Update() override;

  static const engine::FieldTable& Schema();

 private:
  std::vector<engine::WeakLife> lives_;  // one per effect: an effect destroyed meanwhile is skipped
};
