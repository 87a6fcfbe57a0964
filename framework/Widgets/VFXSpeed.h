#pragma once
// Holds a particle effect at one moment: every frame each particle system on its object and below
// is simulated again from its start to `time` seconds.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

class VFXSpeed : public engine::Component {
 public:
  std::vector<engine::ParticleSystem*> particleSystems;  // found at start, inactive ones included
  float time = 0;

  void Start() override;
  void Update() override;

  static const engine::FieldTable& Schema();

 private:
  std::vector<engine::WeakLife> lives_;  // one per system: a system destroyed meanwhile is skipped
};
