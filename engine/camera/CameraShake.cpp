/*
 * Keeps a bounded list of camera impulses and sums them into one 2D offset. An ImpulseSource turns
 * its gains into amplitude and frequency and adds an impulse stamped with game time; Offset drops
 * expired impulses and computes the rest from their age alone, so `now` must come from the same
 * clock.
 */
#include "engine/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/template/FieldTable.h"

namespace engine {

CameraImpulses& CameraImpulses::Of(Engine& engine) {
  CameraImpulses& list = engine.GetOrAdd<CameraImpulses>();
  if (list.impulses_.capacity() == 0) list.impulses_.reserve(kMaxImpulses);
  return list;
}

void CameraImpulses::Add(float amplitude, float frequency, float duration, double now) {
  // Offset divides by the duration, so it must be above zero here.
  if (amplitude <= 0 || duration <= 0) return;
  // A burst of hits keeps the newest impulses; the oldest have faded most.
  if (impulses_.size() >= kMaxImpulses) impulses_.erase(impulses_.begin());
  // Each impulse starts at its own phase, so two at once do not simply add up.
  const float phase = static_cast<float>(count_++) * 2.39996f;
  impulses_.push_back({amplitude, std::max(0.0f, frequency), duration, now, phase});
}

Vector2 CameraImpulses::Offset(double now) {
  // Dropping an impulse once its age reaches its duration keeps `fade` above 0 below.
  std::erase_if(impulses_, [now](const Impulse& i) { return now - i.start >= i.duration; });
  Vector2 sum(0.0f);
  for (const Impulse& i : impulses_) {
    const float t = static_cast<float>(std::max(0.0, now - i.start));
    const float fade = 1.0f - t / i.duration;
    // With amplitude 0.08 and duration 0.5, at 0.25 s `fade` is 0.5 and the envelope 0.02.
    const float envelope = i.amplitude * fade * fade;
    const float w = 2.0f * kPi * i.frequency * t;
    // The weights 0.7 and 0.3 add up to 1, so one impulse never moves an axis further than its
    // envelope.
    sum.x += envelope * (0.7f * std::sin(w + i.phase) + 0.3f * std::sin(2.3f * w + 1.7f * i.phase));
    sum.y += envelope * (0.7f * std::cos(1.3f * w + i.phase) + 0.3f * std::sin(3.1f * w + 0.5f * i.phase));
  }
  return sum;
}

void ImpulseSource::GenerateImpulse() {
  Engine& eng = *engine();
  CameraImpulses::Of(eng).Add(std::abs(amplitudeGain) * kBaseAmplitude, std::abs(frequencyGain) * kBaseFrequency,
                              duration, eng.time().time);
}

const FieldTable& ImpulseSource::Schema() {
  static const FieldTable table = FieldTable::Of<ImpulseSource>()
                                      .Field("amplitudeGain", &ImpulseSource::amplitudeGain)
                                      .Field("frequencyGain", &ImpulseSource::frequencyGain)
                                      .Field("duration", &ImpulseSource::duration);
  return table;
}

}  // namespace engine
