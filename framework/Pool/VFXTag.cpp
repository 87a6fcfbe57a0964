#include "framework/Pool/VFXTag.h"

#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/template/FieldTable.h"

namespace Game::Scripts::Game::Tags {

void VFXTag::ResetVFX() {
  _onPlayComplete = nullptr;
  _elapseTime = 0;
  // Every system of the effect back to time 0: nothing shows until it plays again.
  if (engine::GameObject* go = gameObject())
    for (engine::ParticleSystem* p : go->GetComponentsInChildren<engine::ParticleSystem>(true))
      p->Simulate(0.0f, false, true);
}

void VFXTag::Dispose() {
  _onPlayComplete = nullptr;
  if (m_isDispose) return;
  engine::GameObject* go = gameObject();
  if (go && !go->IsDestroying()) engine::Destroy(go);
}

const engine::FieldTable& VFXTag::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<VFXTag>()
                                              .Field("isAutoDestroy", &VFXTag::isAutoDestroy)
                                              .Field("IsBuff", &VFXTag::_isBuff)
                                              .Field("IsLoop", &VFXTag::_isLoop)
                                              .Field("MaxTimeLength", &VFXTag::_maxTimeLength);
  return table;
}

}  // namespace Game::Scripts::Game::Tags
