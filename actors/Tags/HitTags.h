#pragma once
// The physical reactions of a hit enemy, its white flash, its death dissolve and the growing fill
// of a ground warning. Each marker runs one reaction at a time and does nothing while idle.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace engine {
class FieldTable;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace Game::Scripts::Game::Tags {

// The dissolve of a model by shader progress; also the renderer the hit flash drives.
class DissolveModelTag : public engine::Component {
 public:
  static constexpr const char* kIsWhite = "_IsWhite";
  static constexpr const char* kIsDissolve = "_IsDissolve";
  static constexpr const char* kDissolveProgress = "_DissolveProgress";

  std::function<void()> OnComplete;
  engine::Renderer* RenderMaterial() const;
  const std::string& Name() const { return _name; }
  float Progress() const { return _progress; }
  bool IsDissolving() const { return _isDissolve; }

  void SetTotalLength(float val) { _totalLength = val; }
  void SetIsDissolve(bool val);
  // No system code calls it: it drives the same white value the hit flash does.
  void SetIsWhite(bool val);

  void Awake() override;   // CreatePropertyBlock
  void Start() override;   // BindRenderer
  void Update() override;  // TickDissolve
  // Advances the dissolve by `dt` seconds (the frame does this with its frame time).
  void TickDissolve(float dt);

 private:
  void BindRenderer();
  void Apply();
  engine::Ref<engine::Renderer> _renderer;
  bool _isDissolve = false;
  float _totalLength = 0.1f;
  float _time = 0;
  std::string _name;
  engine::MaterialPropertyBlock _materialPropertyBlock;
  const engine::Shader* _gameAppWizard = nullptr;
  float _progress = 0;
};

// A short white flash of the model.
class EnemyHitTag : public engine::Component {
 public:
  void Hit(DissolveModelTag* dissolveModelTag, float time);
  bool IsRunning() const { return _isRun; }
  void Update() override;  // TickFlash
  void TickFlash(float dt);

 private:
  float _elapseTime = 0;
  float TotalTime = 0;
  bool _isRun = false;
  engine::Ref<DissolveModelTag> _dissolveModelTag;
  engine::MaterialPropertyBlock _materialPropertyBlock;
};

// A straight move of the object toward an end point, at most Speed a second, for TotalTime.
class StraightPushTag : public engine::Component {
 public:
  float TotalTime = 0;
  engine::Ref<engine::GameObject> T;  // not used
  float Speed = 200;
  float Distance = 1;
  bool IsRunning() const { return _isRun; }
  const engine::Vector3& EndPosition() const { return endPosition; }
  void Awake() override;   // BindBody
  void Update() override;  // TickMotion
  void TickMotion(float dt);

 protected:
  void Begin(float time);
  virtual void Finish() {}
  float _elapseTime = 0;
  bool _isRun = false;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Vector3 hitDirection{0.0f};
  engine::Vector3 startPosition{0.0f};
  engine::Vector3 endPosition{0.0f};
};

// Knock-back: a short move away from the attacker. A running knock-back is replaced.
class EnemyHitBackTag : public StraightPushTag {
 public:
  static const engine::FieldTable& Schema();
  void OnStart(const engine::Vector3& srcPosition, float time);
};

// Pull: a slow move to a point one Distance from the attacker on the enemy's side.
class EnemyHitSuckingTag : public StraightPushTag {
 public:
  EnemyHitSuckingTag() { Speed = 1.5f; }
  static const engine::FieldTable& Schema();
  void OnStart(const engine::Vector3& srcPosition, float time, std::function<void()> action);
  // Stops where it is; the callback does not run.
  void OnStop();

 protected:
  void Finish() override;

 private:
  std::function<void()> _finishCallBack;
};

// An arc up and away from the attacker, along a tweened path; ignored while one runs.
class EnemyHitBlowUpAndBackTag : public engine::Component {
 public:
  float TotalTime = 0, UpTotalTime = 0, PauseTotalTime = 0, DownTotalTime = 0;
  float Speed = 200;  // not used by the arc
  engine::Ref<engine::GameObject> T;
  float Distance = 2;
  static const engine::FieldTable& Schema();
  void OnStart(const engine::Vector3& srcPosition, float time, std::function<void()> action);
  bool IsRunning() const { return _isRun; }
  void Awake() override;  // BindBody

 private:
  float _elapseUpTime = 0, _elapsePauseTime = 0, _elapseDownTime = 0;
  bool _isRun = false;
  engine::Ref<engine::Rigidbody> _rigidbody;
  std::function<void()> _finishCallBack;
  engine::Tween _arc;
};

// Straight up, a pause, then down, by velocity. Nothing in the game starts it.
class EnemyHitFlyUpTag : public engine::Component {
 public:
  float TotalTime = 0, UpTotalTime = 0, PauseTotalTime = 0, DownTotalTime = 0;
  float UpSpeed = 600;
  float DownSpeed = 350;
  static const engine::FieldTable& Schema();
  void OnStart(float time);
  bool IsRunning() const { return _isRun; }
  void Awake() override;
  void Update() override;
  void TickMotion(float dt);

 private:
  float _elapseUpTime = 0, _elapsePauseTime = 0, _elapseDownTime = 0;
  bool _isRun = false;
  engine::Ref<engine::Rigidbody> _rigidbody;
};

// A marker carrying a skill record; nothing reads or writes it.
class EnemyWeaponTag : public engine::Component {
 public:
  std::shared_ptr<void> Entity;
};

}  // namespace Game::Scripts::Game::Tags
