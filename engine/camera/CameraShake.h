#pragma once
// Camera shake: an impulse source sends impulses (amplitude and frequency gains), the engine's
// impulse list sums them into an offset of the camera in its own right/up plane, and each impulse
// decays to exactly nothing over its duration. The offset is a fixed sum of sines, so a run is
// deterministic.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Engine;

class CameraImpulses {
 public:
  static CameraImpulses& Of(Engine& engine);

  // `amplitude` in world units, `frequency` in Hz, from game time `now` for `duration` seconds.
  void Add(float amplitude, float frequency, float duration, double now);
  // The summed offset at `now` (x right, y up); impulses that have run out are dropped.
  Vector2 Offset(double now);
  size_t active() const { return impulses_.size(); }
  static constexpr size_t kMaxImpulses = 16;

 private:
  struct Impulse {
    float amplitude, frequency, duration;
    double start;
    float phase;
  };
  std::vector<Impulse> impulses_;
  uint32_t count_ = 0;
};

class ImpulseSource final : public Component {
 public:
  float amplitudeGain = 1.0f;
  float frequencyGain = 1.0f;
  float duration = 0.5f;  // seconds of game time
  // What a gain of 1 means.
  static constexpr float kBaseAmplitude = 0.08f;  // world units
  static constexpr float kBaseFrequency = 8.0f;   // Hz

  void GenerateImpulse();
  static const FieldTable& Schema();
};

}  // namespace engine
