#include "framework/Pool/VFXTag.h"

#include "engine/core/GameObject.h"
#include "engine/template/Template.h"

namespace Game::Scripts::Game::Tags {

void VFXTag::ResetVFX() {
  _onPlayComplete = nullptr;
  _elapseTime = 0;
  // The particle systems are rewound here once the engine provides them.
}

void VFXTag::Dispose() {
  _onPlayComplete = nullptr;
  if (m_isDispose) return;
  engine::GameObject* go = gameObject();
  if (go && !go->IsDestroying()) engine::Destroy(go);
}

void VFXTag::Read(engine::Fields& fields) {
  fields.Get("isAutoDestroy", isAutoDestroy);
  fields.Get("IsBuff", _isBuff);
  fields.Get("IsLoop", _isLoop);
  fields.Get("MaxTimeLength", _maxTimeLength);
}

}  // namespace Game::Scripts::Game::Tags
