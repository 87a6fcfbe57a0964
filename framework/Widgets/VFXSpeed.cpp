#include "framework/Widgets/VFXSpeed.h"

#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"

const engine::FieldTable& VFXSpeed::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<VFXSpeed>().Field("time", &VFXSpeed::time);
  return table;
}

void VFXSpeed::Start() {
  particleSystems.clear();
  lives_.clear();
  std::vector<engine::Component*> all;
  gameObject()->GetComponentsInChildren<engine::Component>(all, true);
  for (auto* c : all)
    if (auto* effect = dynamic_cast<Framework::IInterface::IParticleEffect*>(c)) {
      particleSystems.push_back(effect);
      lives_.push_back(c->Watch());
      effect->Play();
    }
}

void VFXSpeed::Update() {
  for (size_t i = 0; i < particleSystems.size(); ++i)
    if (lives_[i].Alive()) particleSystems[i]->Simulate(time);
}
