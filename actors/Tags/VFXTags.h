#pragma once
// Markers of the effects an actor owns (self, action, hit and buff effects): the lifetime of the
// effect taken from its particle systems, replay on enable, and a completion report.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class FieldTable;
class ParticleSystem;
}  // namespace engine

namespace Game::Scripts::Game::Tags {

class BaseVFXTag : public engine::Component {
 public:
  using CompleteCallback = std::function<void(const std::string& path, BaseVFXTag* marker)>;

  const std::string& Path() const { return _path; }
  void SetPath(std::string path) { _path = std::move(path); }
  float MaxTimeLength() const { return _maxTimeLength; }
  void SetMaxTimeLength(float val) { _maxTimeLength = _simulationSpeed * val; }
  bool IsLoop() const { return _isLoop; }
  void SetIsLoop(bool v) { _isLoop = v; }
  float SimulationSpeed() const { return _simulationSpeed; }
  // Nothing in the game calls it; the lifetime follows the new speed.
  void SetSpeed(float speed);
  void SetOnPlayComplete(CompleteCallback cb) { _onPlayComplete = std::move(cb); }
  bool HasCallback() const { return static_cast<bool>(_onPlayComplete); }
  bool IsDisposed() const { return m_isDispose; }
  float ElapseTime() const { return _elapseTime; }

  virtual void CaptureParticles();
  virtual void ReplayWhenEnabled();
  virtual void ResetStart();
  virtual void ResetVFX();
  virtual void Dispose();
  virtual void TickLifetime(float dt);

  void Awake() override { CaptureParticles(); }
  void OnEnable() override { ReplayWhenEnabled(); }
  void Update() override;
  void OnDestroy() override;  // CompleteWhenDestroyed

 protected:
  void OnComplete();
  std::string _path;
  float _maxTimeLength = 0;
  CompleteCallback _onPlayComplete;
  float _elapseTime = 0;
  bool _isLoop = false;
  float _simulationSpeed = 1;
  std::vector<engine::ParticleSystem*> _particleSystems;
  bool m_isDispose = false;
};

class ActionVFXTag final : public BaseVFXTag {};
class HitVFXTag final : public BaseVFXTag {};
class SelfVFXTag final : public BaseVFXTag {};

// A buff's effect: a looping effect shown while the buff lasts.
class BuffVFXTag final : public BaseVFXTag {
 public:
  bool IsBuff() const { return _isBuff; }
  void SetIsBuff(bool v) { _isBuff = v; }
  void ReplayWhenEnabled() override { ResetStart(); }
  void ResetStart() override;

 private:
  bool _isBuff = false;
};

}  // namespace Game::Scripts::Game::Tags
