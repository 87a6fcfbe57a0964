#pragma once
// A particle system: emits simple particles (discs or squares of a size and colour) for its
// duration, optionally looping, after a start delay, each living its lifetime. It is simulated in
// the frame's Animate phase on scaled time, in fixed storage (no allocation per particle), and
// drawn by the window as small shapes in the world's view.
//
// States as the game reads them: Play starts (or resumes) it; a system that does not loop stops
// emitting at the end of its duration and stops playing once its last particle is gone. Stop ends
// the emission and the playing at once (the particles alive fade out on their own); Clear removes
// the particles; Simulate(t, restart) rewinds to 0 when asked, advances t seconds and leaves the
// system paused there, so Simulate(0) shows nothing until the next Play. The `withChildren` forms
// do the same to every particle system below the object.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TickSet.h"
#include "engine/core/UpdateOrder.h"
#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/EffectClock.h"
#include "engine/render/WorldView.h"
#include "engine/template/EnumNames.h"

namespace engine {

class ParticleSystem final : public Component, public EffectClock {
 public:
  enum class Shape { Circle, Box };

  // Template fields (names as given).
  float duration = 1.0f;       // "duration", seconds of emission per run
  bool loop = false;           // "loop"
  bool playOnAwake = true;     // "playOnAwake"
  float startDelay = 0.0f;     // "startDelay", seconds
  float startLifetime = 1.0f;  // "startLifetime", seconds a particle lives
  float emissionRate = 10.0f;  // "emissionRate", particles a second
  int burst = 0;               // "burst", particles emitted at once when the emission starts
  int maxParticles = 64;       // "maxParticles", alive at once; more are not emitted
  float startSpeed = 1.0f;     // "startSpeed", world units a second, outwards on the ground plane
  float startSize = 0.2f;      // "startSize", world units
  Color color{1.0f, 0.8f, 0.3f, 1.0f};  // "color"
  Shape shape = Shape::Circle;          // "shape"

  static const FieldTable& Schema();

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Simulate(float t, bool withChildren = true, bool restart = true);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && emitting_; }
  float time() const { return time_; }  // seconds since the run started, the start delay included
  bool EffectPlaying() const override { return playing_; }
  float EffectTime() const override { return time_; }
  size_t particleCount() const { return alive_; }

  // Advances by `dt` seconds (the frame does this; tests may too).
  void Advance(float dt);
  // Adds the alive particles to the world's view, projected like every other world shape.
  void AddTo(WorldView& view) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
  };
  void Restart();
  void Emit(int count);
  void Age(float dt);
  float NextUnit();  // [0, 1), the system's own deterministic sequence
  template <class Fn>
  void ForTree(bool withChildren, Fn&& fn);

  std::vector<Particle> particles_;  // capacity maxParticles, made at Awake
  size_t alive_ = 0;
  float time_ = 0;
  float emitCarry_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  bool burstDone_ = false;
  uint32_t seed_ = 0;
};

template <>
struct EnumNames<ParticleSystem::Shape> {
  static constexpr const char* names[] = {"Circle", "Box"};
};

// The enabled particle systems of one engine (an engine service), advanced in the Animate phase.
class ParticleSystems final : public TickSet<ParticleSystem> {
 public:
  explicit ParticleSystems(Engine& engine) : TickSet(engine, FramePhase::Animate, HookOrder::kParticles) {}
  uint32_t NextSeed() { return ++seeds_ * 2654435761u; }
  void AddTo(WorldView& view) const {
    ForEach([&](const ParticleSystem& p) { p.AddTo(view); });
  }

 private:
  uint32_t seeds_ = 0;
};

}  // namespace engine
