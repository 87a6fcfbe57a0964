/*
 * Times an effect and reports its end once. Awake reads duration and looping from the object's own
 * particle system and gathers the child systems, enabling restarts them from time zero, and Update
 * adds up frame time until the limit, where the component disables itself and hands its path to
 * the callback. Destruction reports too if a callback is still set, while ResetVFX and Dispose
 * drop it first.
 */
#include "actors/Tags/VFXTags.h"

#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/time/Time.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Tags {

using Framework::Utilities::Logger;

void BaseVFXTag::CaptureParticles() {
  auto* own = gameObject()->GetComponent<engine::ParticleSystem>();
  if (!own) {
    Logger::Error("特效资源文件错误 " + gameObject()->name());
    return;
  }
  _simulationSpeed = 1;
  _maxTimeLength = own->duration;
  _isLoop = own->loop;
  _particleSystems.clear();
  gameObject()->GetComponentsInChildren(_particleSystems, true);
  _elapseTime = 0;
}

void BaseVFXTag::SetSpeed(float speed) {
  if (speed <= 0) return;
  // The lifetime is measured in played time: a faster effect ends sooner.
  _maxTimeLength = _maxTimeLength * _simulationSpeed / speed;
  // Stored after the division, which needs the old speed: 2 s at speed 1 becomes 2 * 1 / 2 = 1 s
  // at speed 2.
  _simulationSpeed = speed;
}

void BaseVFXTag::ReplayWhenEnabled() {
  _elapseTime = 0;
  for (auto* p : _particleSystems) {
    p->Simulate(0.0f, false, true);
    p->Play(false);
  }
}

void BaseVFXTag::ResetStart() {
  for (auto* p : _particleSystems) {
    p->Simulate(0.0f, false, true);
    p->Play(false);
  }
}

void BuffVFXTag::ResetStart() {
  BaseVFXTag::ResetStart();
  _elapseTime = 0;
}

void BaseVFXTag::ResetVFX() {
  _onPlayComplete = nullptr;
  for (auto* p : _particleSystems) p->Simulate(0.0f, false, true);
}

void BaseVFXTag::Dispose() {
  _onPlayComplete = nullptr;
  if (m_isDispose) return;
  if (auto* go = gameObject(); go && !go->IsDestroying()) engine::Destroy(go);
}

void BaseVFXTag::Update() { TickLifetime(engine::Time::deltaTime()); }

void BaseVFXTag::TickLifetime(float dt) {
  if (_isLoop) return;
  _elapseTime += dt;
  if (_maxTimeLength <= _elapseTime) {
    SetEnabled(false);
    _elapseTime = 0;
    OnComplete();
  }
}

void BaseVFXTag::OnComplete() {
  // Moved out first, so a callback set by cb itself survives the call.
  auto cb = std::move(_onPlayComplete);
  _onPlayComplete = nullptr;
  if (cb) cb(_path, this);
}

void BaseVFXTag::OnDestroy() {
  OnComplete();
  m_isDispose = true;
  _particleSystems.clear();
}

}  // namespace Game::Scripts::Game::Tags
