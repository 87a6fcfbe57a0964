#pragma once
// The marker of a pooled particle effect: where it came from, how long it plays, and who wants to
// hear when it ends. The effect pools read and reset it; the actors' effect layers own its timing.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class FieldTable;
class ParticleSystem;
}

namespace Game::Scripts::Game::Tags {

class VFXTag : public engine::Component {
 public:
  using CompleteCallback = std::function<void(const std::string& path, VFXTag* marker)>;

  const std::string& Path() const { return _path; }
  void SetPath(std::string path) { _path = std::move(path); }
  float MaxTimeLength() const { return _maxTimeLength; }
  void SetMaxTimeLength(float val) { _maxTimeLength = SimulationSpeed() * val; }
  // Buff effects stay when their owner clears its pooled effects.
  bool IsBuff() const { return _isBuff; }
  void SetIsBuff(bool value) { _isBuff = value; }
  bool IsLoop() const { return _isLoop; }
  void SetIsLoop(bool value) { _isLoop = value; }
  float SimulationSpeed() const { return _simulationSpeed; }
  void SetSpeed(float speed) { _simulationSpeed = speed; }
  const CompleteCallback& OnPlayComplete() const { return _onPlayComplete; }
  void SetOnPlayComplete(CompleteCallback cb) { _onPlayComplete = std::move(cb); }
  float ElapseTime() const { return _elapseTime; }
  // The effect object has been destroyed.
  bool IsDisposed() const { return m_isDispose; }

  // Stops the effect: no completion callback any more, played time back to 0.
  void ResetVFX();
  // Teardown: drops the callback and destroys the effect object unless it is gone already.
  void Dispose();

  // The effect's lifetime: taken from its particle systems at creation, measured from every
  // enable; at its end the marker disables itself and completes (OnComplete).
  void CaptureParticles();
  void ReplayWhenEnabled();
  void TickLifetime(float dt);
  // End of life: back to the pool of its path (through the engine's VFXReturnRoute), then the
  // callback once.
  void OnComplete();

  static const engine::FieldTable& Schema();
  void Awake() override { CaptureParticles(); }
  void OnEnable() override { ReplayWhenEnabled(); }
  void Update() override;
  void OnDestroy() override { m_isDispose = true; }

  bool isAutoDestroy = false;  // set in templates

 private:
  std::string _path;
  float _maxTimeLength = 0;
  bool _isBuff = false;
  CompleteCallback _onPlayComplete;
  float _elapseTime = 0;
  bool _isLoop = false;
  float _simulationSpeed = 1;
  bool m_isDispose = false;
  std::vector<engine::ParticleSystem*> _particleSystems;
};

// Where a completed pooled effect goes back to: set by the battle's effect pools, an engine
// service so that each engine has its own. Without one a completed effect stays where it is.
struct VFXReturnRoute {
  std::function<void(VFXTag*)> returnObject;
};

}  // namespace Game::Scripts::Game::Tags
