/*
 * Runs timed reactions on a model by changing shader values, position or body velocity. A start
 * call stores the timing and sets a running flag; Update then feeds the frame time to a Tick
 * method, which returns at once while the flag is clear. The arc differs: it gives a list of
 * points to a tween and learns of its end through the tween's callbacks. The flash finds its
 * renderer through DissolveModelTag, so flash and dissolve write to the same one. Completion
 * callbacks are taken out of their field before they run.
 */
#include "actors/Tags/HitTags.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/template/FieldTable.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Tags {

namespace {
// The object's position, or zero for a component that lost its object.
engine::Vector3 PositionOf(const engine::Component* c) {
  return c->transform() ? c->transform()->position() : engine::Vector3(0.0f);
}
void StopBody(const engine::Ref<engine::Rigidbody>& body) {
  if (auto* rb = body.get()) rb->SetVelocity(engine::Vector3(0.0f));
}
}  // namespace

// ---- DissolveModelTag ----

engine::Renderer* DissolveModelTag::RenderMaterial() const {
  // The renderer bound in Start is preferred; before Start, or once that one is gone, the object
  // itself is searched, so callers must still expect null.
  if (auto* r = _renderer.get()) return r;
  return gameObject() ? gameObject()->GetComponent<engine::Renderer>() : nullptr;
}

void DissolveModelTag::Awake() {
  _materialPropertyBlock = {};
  _gameAppWizard = engine() ? engine::Shaders::Find(*engine(), engine::kWizardShader) : nullptr;
}

void DissolveModelTag::Start() { BindRenderer(); }

void DissolveModelTag::BindRenderer() {
  if (!gameObject()) return;
  _renderer = engine::Ref<engine::Renderer>(gameObject()->GetComponent<engine::Renderer>());
  // The name comes from the nearest object with a rigidbody, starting at this one and going up
  // through its parents. Without such an object the name stays as it was.
  for (const engine::GameObject* o = gameObject(); o; o = o->parent())
    if (o->GetComponent<engine::Rigidbody>()) {
      _name = o->name();
      break;
    }
}

void DissolveModelTag::Apply() {
  if (auto* r = RenderMaterial()) r->SetPropertyBlock(_materialPropertyBlock);
}

void DissolveModelTag::SetIsDissolve(bool val) {
  _isDissolve = val;
  if (val) {
    // White is cleared first so that a flash still showing does not tint the dissolve. The shader
    // is swapped only when Awake found it; switching the dissolve off leaves the shader alone.
    _materialPropertyBlock.SetFloat(kIsWhite, 0);
    if (auto* r = RenderMaterial(); r && _gameAppWizard) r->material().SetShader(_gameAppWizard);
  }
  _materialPropertyBlock.SetFloat(kIsDissolve, val ? 1.0f : 0.0f);
  Apply();
}

void DissolveModelTag::SetIsWhite(bool val) {
  _materialPropertyBlock.SetFloat(kIsWhite, val ? 1.0f : 0.0f);
  Apply();
}

void DissolveModelTag::Update() { TickDissolve(engine::Time::deltaTime()); }

void DissolveModelTag::TickDissolve(float dt) {
  if (!_isDissolve) return;
  _time += dt;
  // Progress runs from 0 to 100: with a length of 0.1, 0.05 seconds in gives 50. A length of zero
  // gives 100 at once, avoids the division and finishes in this same tick.
  _progress = _totalLength > 0 ? std::min(_time / _totalLength * 100.0f, 100.0f) : 100.0f;
  _materialPropertyBlock.SetFloat(kDissolveProgress, _progress);
  Apply();
  if (_time >= _totalLength) {
    // The callback is moved out and the state reset before it runs, so it may set a new OnComplete
    // or start another dissolve without having that wiped here. The shader's dissolve values are
    // not reset, so the model stays at full progress.
    auto done = std::move(OnComplete);
    OnComplete = nullptr;
    _time = 0;
    _isDissolve = false;
    if (done) done();
  }
}

// ---- EnemyHitTag ----

void EnemyHitTag::Hit(DissolveModelTag* dissolveModelTag, float time) {
  // A second hit during a flash restarts the clock with the new time and the new target.
  _dissolveModelTag = engine::Ref<DissolveModelTag>(dissolveModelTag);
  _elapseTime = 0;
  TotalTime = time;
  _isRun = true;
  // The white value is sent once here and once more when the time is up; the frames between only
  // count time.
  _materialPropertyBlock.SetFloat(DissolveModelTag::kIsWhite, 1);
  if (auto* tag = _dissolveModelTag.get())
    if (auto* r = tag->RenderMaterial()) r->SetPropertyBlock(_materialPropertyBlock);
}

void EnemyHitTag::Update() { TickFlash(engine::Time::deltaTime()); }

void EnemyHitTag::TickFlash(float dt) {
  if (!_isRun) return;
  _elapseTime += dt;
  // A flash time of zero therefore ends on the next tick. The clock stops even when the model or
  // its renderer has gone.
  if (TotalTime <= _elapseTime) {
    _materialPropertyBlock.SetFloat(DissolveModelTag::kIsWhite, 0);
    if (auto* tag = _dissolveModelTag.get())
      if (auto* r = tag->RenderMaterial()) r->SetPropertyBlock(_materialPropertyBlock);
    _isRun = false;
    _elapseTime = 0;
  }
}

// ---- straight pushes ----

void StraightPushTag::Awake() {
  _rigidbody = engine::Ref<engine::Rigidbody>(gameObject()->GetComponent<engine::Rigidbody>());
}

// Subclasses set endPosition before calling this. Restarting during a push resets the clock, so
// the new push gets its full time.
void StraightPushTag::Begin(float time) {
  TotalTime = time;
  _elapseTime = 0;
  _isRun = true;
}

void StraightPushTag::Update() { TickMotion(engine::Time::deltaTime()); }

void StraightPushTag::TickMotion(float dt) {
  if (!_isRun) return;
  _elapseTime += dt;
  if (_elapseTime < TotalTime) {
    // The step is capped at the end point. At the default Speed of 200 a frame of 0.02 seconds
    // allows 4 units, so a push of 1 unit arrives in one frame and is then held there until time
    // runs out. A pull at 1.5 moves only 0.03 in that frame.
    transform()->SetPosition(engine::math::MoveTowards(transform()->position(), endPosition, Speed * dt));
    return;
  }
  // The frame that uses up the time makes no move, so a slow push can end short of endPosition: at
  // 1.5 a second, half a second covers at most 0.75 units. The body's velocity is zeroed so that
  // it does not carry the object on.
  StopBody(_rigidbody);
  // Cleared before Finish, whose callback may begin a new push; clearing it afterwards would
  // cancel that push.
  _isRun = false;
  Finish();
}

void EnemyHitBackTag::OnStart(const engine::Vector3& src, float time) {
  startPosition = PositionOf(this);
  // An attacker on the enemy's own ground point gives no direction: the end is where it stands.
  hitDirection = engine::math::Normalize(startPosition - engine::Vector3(src.x, startPosition.y, src.z));
  // The attacker's height was replaced by the enemy's, which keeps the push level. With the
  // attacker at x = 1, the enemy at x = 3 and a Distance of 1, the end is x = 4.
  endPosition = startPosition + hitDirection * Distance;
  Begin(time);
}

const engine::FieldTable& EnemyHitBackTag::Schema() {
  // Built on the first call and kept from then on, so the returned reference stays valid. Begin
  // overwrites TotalTime at each push, while Speed and Distance keep their configured values.
  static const engine::FieldTable table = engine::FieldTable::Of<EnemyHitBackTag>()
                                              .Field("TotalTime", &EnemyHitBackTag::TotalTime)
                                              .Field("T", &EnemyHitBackTag::T)
                                              .Field("Speed", &EnemyHitBackTag::Speed)
                                              .Field("Distance", &EnemyHitBackTag::Distance);
  return table;
}

void EnemyHitSuckingTag::OnStart(const engine::Vector3& src, float time, std::function<void()> action) {
  // Starting again during a pull replaces the earlier callback, which then never runs.
  _finishCallBack = std::move(action);
  startPosition = PositionOf(this);
  const engine::Vector3 p(src.x, startPosition.y, src.z);
  hitDirection = engine::math::Normalize(startPosition - p);
  // Measured from the attacker, not from the enemy: with the attacker at x = 0 and the enemy at x
  // = 5, the end is x = 1. An enemy at x = 0.5 is moved outward to the same point.
  endPosition = p + hitDirection * Distance;
  Begin(time);
}

void EnemyHitSuckingTag::OnStop() {
  _isRun = false;
  _finishCallBack = nullptr;
}

void EnemyHitSuckingTag::Finish() {
  // The field is emptied before the call so that a callback which starts another pull can store
  // its own callback there.
  auto done = std::move(_finishCallBack);
  _finishCallBack = nullptr;
  if (done) done();
}

const engine::FieldTable& EnemyHitSuckingTag::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<EnemyHitSuckingTag>()
                                              .Field("TotalTime", &EnemyHitSuckingTag::TotalTime)
                                              .Field("T", &EnemyHitSuckingTag::T)
                                              .Field("Speed", &EnemyHitSuckingTag::Speed)
                                              .Field("Distance", &EnemyHitSuckingTag::Distance);
  return table;
}

// ---- arc up and back ----

void EnemyHitBlowUpAndBackTag::Awake() {
  _rigidbody = engine::Ref<engine::Rigidbody>(gameObject()->GetComponent<engine::Rigidbody>());
}

void EnemyHitBlowUpAndBackTag::OnStart(const engine::Vector3& src, float time, std::function<void()> action) {
  // A start refused here also drops `action` without calling it.
  if (_isRun) return;
  _finishCallBack = std::move(action);
  TotalTime = time;
  const engine::Vector3 s = PositionOf(this);
  const engine::Vector3 p(src.x, s.y, src.z);
  const engine::Vector3 e = s + engine::math::Normalize(s - p) * Distance;
  // The control point lies past the middle, by a quarter of the length, and 4 units above the
  // start. From x = 0 to x = 2 it is at x = 1.5. When the attacker stands on the same ground point
  // both directions are zero, so the end equals the start and the arc goes straight up and back.
  engine::Vector3 c = (s + e) * 0.5f + engine::math::Normalize(e - s) * (engine::math::Distance(s, e) * 0.25f);
  c.y = s.y + 4.0f;
  std::vector<engine::Vector3> points;
  points.reserve(30);
  // Counting starts at 1 because the object already stands at the start point; the last step gives
  // exactly 1, the end of the curve.
  for (int i = 1; i <= 30; ++i)
    points.push_back(Framework::Utilities::Utility::GetBezierPoint(static_cast<float>(i) / 30.0f, s, c, e));
  // The callbacks hold this reference instead of `this` and check it, since the tween may outlive
  // the component.
  engine::Ref<EnemyHitBlowUpAndBackTag> self(this);
  _arc = engine::tw::Path(transform(), std::move(points), 0.4f, engine::PathType::CatmullRom, 10)
             .SetEase(engine::Ease::InOutFlash)
             .OnComplete([self] {
               if (auto* tag = self.get()) {
                 tag->_isRun = false;
                 auto done = std::move(tag->_finishCallBack);
                 tag->_finishCallBack = nullptr;
                 if (done) done();
               }
             })
             // Killed from outside (another reaction kills the model's tweens): the arc is over,
             // so the next one may start.
             .OnKill([self] {
               // Only the flag is cleared: a killed arc does not call its finish callback.
               if (auto* tag = self.get()) tag->_isRun = false;
             });
  _elapseUpTime = _elapsePauseTime = _elapseDownTime = 0;
  _isRun = true;
  // A time of 1 is split into 0.4, 0.4 and 0.2, which add up to the whole.
  UpTotalTime = PauseTotalTime = time * 0.4f;
  DownTotalTime = time * 0.2f;
}

const engine::FieldTable& EnemyHitBlowUpAndBackTag::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<EnemyHitBlowUpAndBackTag>()
                                              .Field("Speed", &EnemyHitBlowUpAndBackTag::Speed)
                                              .Field("T", &EnemyHitBlowUpAndBackTag::T)
                                              .Field("Distance", &EnemyHitBlowUpAndBackTag::Distance);
  return table;
}

// ---- fly-up ----

void EnemyHitFlyUpTag::Awake() {
  _rigidbody = engine::Ref<engine::Rigidbody>(gameObject()->GetComponent<engine::Rigidbody>());
}

void EnemyHitFlyUpTag::OnStart(float time) {
  if (_isRun) return;
  _elapseUpTime = _elapsePauseTime = _elapseDownTime = 0;
  _isRun = true;
  TotalTime = time;
  // A time of 2 gives a rise of 0.2, no pause and a fall of 0.5, so the motion ends well before
  // the full time.
  UpTotalTime = time * 0.1f;
  PauseTotalTime = 0;
  DownTotalTime = time * 0.25f;
}

void EnemyHitFlyUpTag::Update() { TickMotion(engine::Time::deltaTime()); }

void EnemyHitFlyUpTag::TickMotion(float dt) {
  if (!_isRun) return;
  auto* rb = _rigidbody.get();
  // Without a body the velocity is skipped but the clocks below still run, so the reaction ends as
  // usual.
  auto set = [rb](const engine::Vector3& v) {
    if (rb) rb->SetVelocity(v);
  };
  _elapseUpTime += dt;
  if (_elapseUpTime < UpTotalTime) return set(engine::math::Up() * (dt * UpSpeed));
  // Reached once the rise is over. The frame that ends the rise also counts toward the pause and
  // the fall, and with a pause of zero the check below falls straight through to the fall.
  _elapsePauseTime += dt;
  if (_elapsePauseTime < PauseTotalTime) return set(engine::Vector3(0.0f));
  _elapseDownTime += dt;
  if (_elapseDownTime < DownTotalTime) return set(-engine::math::Up() * (dt * DownSpeed));
  set(engine::Vector3(0.0f));
  _isRun = false;
}

const engine::FieldTable& EnemyHitFlyUpTag::Schema() {
  // The phase lengths are left out because OnStart works them out from its time argument.
  static const engine::FieldTable table = engine::FieldTable::Of<EnemyHitFlyUpTag>()
                                              .Field("UpSpeed", &EnemyHitFlyUpTag::UpSpeed)
                                              .Field("DownSpeed", &EnemyHitFlyUpTag::DownSpeed);
  return table;
}


}  // namespace Game::Scripts::Game::Tags
