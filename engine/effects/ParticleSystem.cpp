/*
 * Simulates and draws particles held in an array whose first alive_ slots are the living ones.
 * Awake sizes the array and takes a seed, OnEnable joins the engine's ticking set, and each tick
 * calls Advance, which ages the living before emitting more. Play, Stop and Simulate steer this
 * through flags: playing_ lets time and emission run, paused_ freezes the particles, and with
 * neither set they only age out.
 */
#include "engine/effects/ParticleSystem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"

namespace engine {

const FieldTable& ParticleSystem::Schema() {
  static const FieldTable table = FieldTable::Of<ParticleSystem>()
                                      .Field("duration", &ParticleSystem::duration)
                                      .Field("loop", &ParticleSystem::loop)
                                      .Field("playOnAwake", &ParticleSystem::playOnAwake)
                                      .Field("startDelay", &ParticleSystem::startDelay)
                                      .Field("startLifetime", &ParticleSystem::startLifetime)
                                      .Field("emissionRate", &ParticleSystem::emissionRate)
                                      .Field("burst", &ParticleSystem::burst)
                                      .Field("maxParticles", &ParticleSystem::maxParticles)
                                      .Field("startSpeed", &ParticleSystem::startSpeed)
                                      .Field("startSize", &ParticleSystem::startSize)
                                      .Field("color", &ParticleSystem::color)
                                      .Field("shape", &ParticleSystem::shape);
  return table;
}

template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn&& fn) {
  if (!withChildren || !gameObject()) {
    fn(*this);
    return;
  }
  // Inactive children too: an effect rewinds and replays its whole tree.
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

float ParticleSystem::NextUnit() {
  // Unsigned overflow wraps, which the sequence relies on. The top 24 bits divided by 2^24 fit a
  // float exactly, so the result never rounds up to 1.
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleSystem::Restart() {
  alive_ = 0;
  time_ = 0;
  emitCarry_ = 0;
  burstDone_ = false;
  emitting_ = true;
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    if (p.playing_) return;
    // A paused system resumes where it stood; a stopped one starts over, dropping particles still
    // fading out.
    if (!p.paused_) p.Restart();
    p.playing_ = true;
    p.paused_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    p.playing_ = false;
    p.paused_ = false;
    p.emitting_ = false;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) { p.alive_ = 0; });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForTree(withChildren, [t, restart](ParticleSystem& p) {
    if (restart) p.Restart();
    // Advance emits and moves time_ only while playing_ is set. With t = 0 no step runs, so a
    // restarted system is left empty and paused.
    p.playing_ = true;
    // Steps no longer than a frame, so a simulated second looks like a played one.
    for (float left = std::max(0.0f, t); left > 0.0f;) {
      const float step = std::min(left, 1.0f / 30.0f);
      p.Advance(step);
      left -= step;
    }
    p.playing_ = false;
    p.paused_ = true;
  });
}

void ParticleSystem::Emit(int count) {
  const Vector3 origin = transform()->position();
  // New particles take the slots just past the living ones. Once the array is full the rest of the
  // count is dropped, not postponed.
  for (int i = 0; i < count && alive_ < particles_.size(); ++i) {
    Particle& p = particles_[alive_++];
    const float angle = NextUnit() * 2.0f * kPi;
    const float speed = startSpeed * (0.5f + 0.5f * NextUnit());
    p.position = origin;
    p.velocity = Vector3(std::cos(angle) * speed, 0.0f, std::sin(angle) * speed);
    p.age = 0;
    p.lifetime = std::max(0.0f, startLifetime);
  }
}

void ParticleSystem::Age(float dt) {
  for (size_t i = 0; i < alive_;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last living particle fills the gap and has not been aged yet, so i stays put to visit
      // it next.
      particles_[i] = particles_[--alive_];  // order does not matter to discs
      continue;
    }
    p.position += p.velocity * dt;
    ++i;
  }
}

void ParticleSystem::Advance(float dt) {
  // Written as a negation so that a NaN step is rejected too.
  if (!(dt > 0.0f)) return;
  if (!playing_) {
    if (!paused_) Age(dt);  // a stopped system's particles live out their lives
    return;
  }
  Age(dt);
  const float before = time_ - startDelay;
  time_ += dt;
  const float now = time_ - startDelay;
  if (emitting_ && now >= 0.0f) {
    // Only the part of the step after the delay emits: with startDelay 0.5, going from 0.4 to 0.6
    // counts 0.1 seconds.
    const float from = std::max(before, 0.0f);
    float to = now;
    if (!loop && to >= duration) {
      to = duration;
      emitting_ = false;
    }
    if (!burstDone_) {
      burstDone_ = true;
      Emit(burst);
    }
    // Fractions carry over: at 25 a second, a 0.1 step adds 2.5, emits 2 and keeps 0.5, so the
    // next emits 3.
    emitCarry_ += std::max(0.0f, to - from) * std::max(0.0f, emissionRate);
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  if (!emitting_ && alive_ == 0) playing_ = false;
}

void ParticleSystem::Awake() {
  // Emit is bounded by this size, so it must be set before Play; later changes to maxParticles
  // have no effect on it.
  particles_.resize(static_cast<size_t>(std::max(0, maxParticles)));
  seed_ = engine()->GetOrAdd<ParticleSystems>(*engine()).NextSeed();
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() { engine()->GetOrAdd<ParticleSystems>(*engine()).Add(this); }

void ParticleSystem::OnDisable() {
  // Get rather than GetOrAdd, so that disabling does not create the set.
  if (ParticleSystems* set = engine()->Get<ParticleSystems>()) set->Remove(this);
}

void ParticleSystem::AddTo(WorldView& view) const {
  if (alive_ == 0 || color.a <= 0.0f) return;
  view.BeginParticles(transform()->position(), color, shape == Shape::Box);
  const float radius = std::max(startSize * 0.5f, 0.01f);
  for (size_t i = 0; i < alive_; ++i) {
    // Opacity falls from 1 to 0, for example 0.75 at a quarter of the lifetime; a zero lifetime
    // gives 0 instead of dividing by zero.
    const Particle& p = particles_[i];
    // Particles fade over their life.
    view.Particle(p.position, radius, 1.0f - (p.lifetime > 0 ? p.age / p.lifetime : 1.0f));
  }
  view.EndParticles();
}

}  // namespace engine
