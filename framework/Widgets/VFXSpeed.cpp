/*
 * Start gathers the particle systems with a life watch for each, and Update simulates those still
 * alive to the same moment every frame.
 */
#include "framework/Widgets/VFXSpeed.h"

#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/template/FieldTable.h"

const engine::FieldTable& VFXSpeed::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<VFXSpeed>().Field("time", &VFXSpeed::time);
  return table;
}

void VFXSpeed::Start() {
  particleSystems.clear();
  lives_.clear();
  gameObject()->GetComponentsInChildren<engine::ParticleSystem>(particleSystems, true);
  for (engine::ParticleSystem* p : particleSystems) {
    // Pushed in the same order as particleSystems, because Update checks lives_[i] before using
    // the raw pointer at i.
    lives_.push_back(p->Watch());
    p->Play(false);
  }
}

void VFXSpeed::Update() {
  // Each system on its own: the list already holds the children.
  for (size_t i = 0; i < particleSystems.size(); ++i)
    if (lives_[i].Alive()) particleSystems[i]->Simulate(time, false, true);
}
