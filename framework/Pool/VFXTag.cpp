/*
 * Runs the lifetime of a pooled particle effect. Awake captures the particle systems, their length
 * and loop flag; OnEnable rewinds and plays them; Update adds frame time until the length is
 * reached, then the marker disables itself and OnComplete hands it to the return route and runs
 * the callback. Completion clears the callback, so a reused effect needs it set again.
 */
#include "framework/Pool/VFXTag.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/template/FieldTable.h"
#include "engine/time/Time.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Tags {

void VFXTag::ResetVFX() {
  _onPlayComplete = nullptr;
  _elapseTime = 0;
  // Every system of the effect back to time 0: nothing shows until it plays again.
  if (engine::GameObject* go = gameObject())
    for (engine::ParticleSystem* p : go->GetComponentsInChildren<engine::ParticleSystem>(true))
      p->Simulate(0.0f, false, true);
}

// Length and loop flag come from the system on the effect's own object, while the replay list is
// gathered from its children too. Without an own system the list is not filled, and TickLifetime
// skips a marker whose list is empty.
void VFXTag::CaptureParticles() {
  engine::GameObject* go = gameObject();
  auto* own = go ? go->GetComponent<engine::ParticleSystem>() : nullptr;
  if (!own) {
    // Pools also make markers for effects without systems: their lifetime is left as set.
    return;
  }
  _simulationSpeed = 1;
  _maxTimeLength = own->duration;
  _isLoop = own->loop;
  _particleSystems.clear();
  go->GetComponentsInChildren(_particleSystems, true);
  _elapseTime = 0;
}

void VFXTag::ReplayWhenEnabled() {
  _elapseTime = 0;
  for (engine::ParticleSystem* p : _particleSystems) {
    p->Simulate(0.0f, false, true);
    p->Play(false);
  }
}

void VFXTag::Update() { TickLifetime(engine::Time::deltaTime()); }

void VFXTag::TickLifetime(float dt) {
  if (_isLoop || _particleSystems.empty()) return;
  _elapseTime += dt;
  if (_maxTimeLength <= _elapseTime) {
    SetEnabled(false);
    _elapseTime = 0;
    OnComplete();
  }
}

void VFXTag::OnComplete() {
  // Moved to a local first: a ResetVFX during the return cannot drop it, and a new callback set
  // from inside this one survives for the next play.
  CompleteCallback cb = std::move(_onPlayComplete);
  _onPlayComplete = nullptr;
  if (!_path.empty() && _path.find_first_not_of(" \t\r\n") != std::string::npos)
    if (engine::Engine* eng = engine())
      if (auto* route = eng->Get<VFXReturnRoute>(); route && route->returnObject) route->returnObject(this);
  if (cb) cb(_path, this);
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
