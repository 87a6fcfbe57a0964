/*
 * Plays clip sounds, tracks flying bullets and moves the actor by joystick, by walking to a target
 * and by hit reactions. Stick input arrives through the callbacks bound in SetGameJoystick and
 * ends up in mJoyMoveVec3 and the movement flags. A hit reaction turns _isRun off, which makes
 * MoveNow ignore drags, and plays a tween whose completion calls Recover to hand control back.
 * InitData must run with an Entity for MoveSpeed to be set. Teardown goes from WizardMove down, so
 * reactions end before bullets and bullets before clip sounds.
 */
#include "actors/Wizard/WizardMove.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "actors/Pools/GameSceneVFXDataManager.h"
#include "actors/Tags/AnimationKeyFrameTag.h"
#include "battle/Events.h"
#include "data/Entity/WizardEntity.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/StringExtension.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game {

using Framework::Manager::SoundManager;
using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;
using A = Entity::AnimationNameState;

// ---- WizardAudio ----

void WizardAudio::Init() {
  WizardBuffVFX::Init();
  audioPaths.clear();
  audioPaths.reserve(32);
  // The handler holds a Ref rather than a bare this, so an event after the actor's end finds null
  // and does nothing.
  if (auto* tag = KeyFrameTag.get())
    tag->PlayAudioAction = [self = engine::Ref<WizardAudio>(this)](int ownerId, const engine::AnimationEvent& e) {
      if (auto* me = self.get()) me->PlayAudioAction(ownerId, e);
    };
}

void WizardAudio::PlayAudioAction(int ownerId, const engine::AnimationEvent& event) {
  if (ownerId != OwnId()) return;
  std::string_view name = event.stringParameter;
  // A blank event parameter falls back to the sound of the skill in use; without a skill the event
  // stays silent.
  if (Framework::Utilities::StringExtension::IsNullOrWhiteSpace(event.stringParameter)) {
    if (!NowWizardSkillEntity) return;
    name = NowWizardSkillEntity->soundEffect;
  }
  // AssetUtility::GetSoundPath("game", name), written into a kept buffer: key frames sound often.
  std::string& path = _audioPath;
  path.assign("assets/game/audio/").append(name);
  // Listed once however often it sounds: StopAllAudio needs only the distinct paths.
  if (std::find(audioPaths.begin(), audioPaths.end(), path) == audioPaths.end()) audioPaths.push_back(path);
  if (auto* sound = SoundManager::Instance()) sound->PlaySound(path);
}

void WizardAudio::StopAllAudio() {
  auto* sound = SoundManager::Instance();
  if (!sound) return;
  for (const auto& path : audioPaths) sound->StopSound(path);
}

void WizardAudio::TearDown() {
  StopAllAudio();
  audioPaths.clear();
  WizardBuffVFX::TearDown();
}

// ---- WizardRealAttack ----

void WizardRealAttack::AddBullet(Bullet::Bullet* bullet) {
  if (!bullet) return;
  bullet->SetOwner(this);
  // Drops an earlier entry for the same bullet, so one added twice is listed once.
  RemoveBullet(bullet);
  _bullets.emplace_back(bullet);
}

void WizardRealAttack::RemoveBullet(const Bullet::Bullet* bullet) {
  // Expired references go in the same pass, so bullets destroyed without reporting back do not
  // pile up.
  std::erase_if(_bullets, [bullet](const engine::Ref<Bullet::Bullet>& ref) { return ref.Is(bullet) || ref.Expired(); });
}

// The list is swapped out before the loop, so a bullet that calls RemoveBullet while being
// abandoned does not change the vector under iteration.
void WizardRealAttack::TearDown() {
  // Only the flights still running are this actor's: each ends and gives back its own effect.
  for (auto& ref : std::exchange(_bullets, {}))
    if (auto* bullet = ref.get()) bullet->Abandon(this);
  WizardAudio::TearDown();
}

// ---- WizardMove ----

void WizardMove::InitData() {
  WizardRealAttack::InitData();
  if (Entity) MoveSpeed = Framework::Utilities::Utility::NormalizeDistance(Entity->moveSpeed);
  RunAudioPath = AssetUtility::GetSoundPath("game", "lead_run");
  RushAudioPath = AssetUtility::GetSoundPath("game", "lead_rush");
}

void WizardMove::SetGameJoystick(IGameJoystick* view) {
  _mGameAppJoystickView = view;
  if (!view) return;
  // The four callbacks share one Ref and check it, so stick input after the actor's end has no
  // effect.
  engine::Ref<WizardMove> self(this);
  view->BindActions(
      [self](engine::Vector2 d) {
        if (auto* me = self.get()) me->MoveRush(d);
      },
      [self] {
        if (auto* me = self.get()) me->MoveStart();
      },
      [self] {
        if (auto* me = self.get()) me->MoveEnd();
      },
      [self](engine::Vector2 d) {
        if (auto* me = self.get()) me->MoveNow(d);
      });
}

void WizardMove::MoveStart() {
  Logger::Info("MoveStart");
  // A press alone is not a drag: until MoveNow or MoveRush sets the flag, a release does not
  // switch to idle.
  _isDragMove = false;
}

static bool InAttack5(const std::shared_ptr<Entity::WizardStateEntity>& s) {
  return s && s->StateWizard == A::Attack5;
}

void WizardMove::MoveNow(engine::Vector2 drag) {
  if (!_isRun) return;
  Logger::Info("MoveNow");
  IsMove = IsMoving = _isDragMove = true;
  StartRunAudio();
  // Attack5 can be carried on while moving: only the direction and flags change, and its clip and
  // clip sounds go on.
  if (!InAttack5(WizardStateEntity)) {
    PlayAnimation("run");
    StopAllAudio();
  }
  // Stick y becomes z on the ground plane: a drag of (0.3, 0.8) gives (0.3, 0, 0.8).
  mJoyMoveVec3 = engine::Vector3(drag.x, 0, drag.y);
}

void WizardMove::MoveStop() {
  Logger::Info("MoveStop");
  IsMoving = false;
  StopRunAudio();
  // During Attack5 a release clears IsMoving and calls StopRunAudio but leaves direction, IsMove
  // and the clip untouched.
  if (InAttack5(WizardStateEntity)) return;
  moveRushTime = 0;
  if (Entity) MoveSpeed = Framework::Utilities::Utility::NormalizeDistance(Entity->moveSpeed);
  IsMove = IsMoveRush = false;
  mJoyMoveVec3 = engine::Vector3(0.0f);
  if (_isDragMove) PlayAnimation("idle");
  _isDragMove = false;
}

void WizardMove::MoveRush(engine::Vector2 direction) {
  Logger::Info("MoveRush");
  mJoyMoveVec3 = engine::Vector3(direction.x, 0, direction.y) * 1.0f;
  if (!Entity) return;
  _isDragMove = IsMoveRush = true;
  if (auto* sound = SoundManager::Instance()) sound->PlaySound(RushAudioPath);
  if (InAttack5(WizardStateEntity))
    PlaySelfVFX("fx_kdk_cc");
  else
    PlayAnimation("rush");
}

void WizardMove::LookAtTarget(const engine::Vector3& position) {
  auto* model = WizardGo.get();
  if (!model) return;
  auto* t = model->transform();
  const engine::Vector3 p(position.x, t->position().y, position.z);
  if (glm::length(p - t->position()) < 1e-6f) return;  // no direction: keep the facing
  t->LookAt(p, t->up());
}

void WizardMove::MoveToTransform(const engine::GameObject* target) {
  auto* model = WizardGo.get();
  if (!model || !target) return;
  IsMove = true;
  PlayAnimation("run");
  LookAtTarget(target->transform()->position());
  auto* t = model->transform();
  // One frame's step: MoveSpeed 5 and 0.02 s allow at most 0.1 units, and MoveTowards stops at the
  // target instead of passing it.
  t->SetPosition(engine::math::MoveTowards(t->position(), target->transform()->position(),
                                           MoveSpeed * engine::Time::deltaTime()));
}

void WizardMove::MoveToTransform(const engine::GameObject* target, const engine::GameObject* lookAt) {
  auto* model = WizardGo.get();
  if (!model || !target) return;
  IsMove = true;
  PlayAnimation("run");
  auto* t = model->transform();
  if (lookAt && glm::length(lookAt->transform()->position() - t->position()) > 1e-6f)
    t->LookAt(lookAt->transform()->position());
  t->SetPosition(engine::math::MoveTowards(t->position(), target->transform()->position(),
                                           MoveSpeed * engine::Time::deltaTime()));
}

void WizardMove::PlayHitClip() {
  if (auto* animator = MAnimation()) animator->Play("hit", 0, 0.0f);
}

void WizardMove::Recover() {
  if (WizardStateEntity) WizardStateEntity->WizardState = Entity::WizardState::Idle;
  PlayDefaultAnimation();
  // With HasVertigoBuff true, _isRun stays off and MoveNow goes on ignoring drags after the
  // reaction has ended.
  if (!Entity || !Entity->HasVertigoBuff()) {
    IsMove = false;
    _isRun = true;
  }
}

void WizardMove::PlayBlowUp(float distance) {
  auto* model = WizardGo.get();
  if (!model) return;
  if (WizardStateEntity) WizardStateEntity->WizardState = Entity::WizardState::Hitted;
  _isRun = false;
  IsMove = true;
  PlayHitClip();
  ClearVFX();
  // An older tween left running would move the model as well, and its completion would call
  // Recover in the middle of this reaction.
  engine::tw::KillTweensOf(model->transform());
  engine::Ref<WizardMove> self(this);
  auto* t = model->transform();
  // Up, then down: a distance of 140 lifts to local y 140 / 70 = 2 in 0.2 s, and the next tween
  // lowers it to 0.4 in 0.3 s before Recover.
  _reaction = engine::tw::MoveLocalY(t, distance / 70.0f, 0.2f)
                  .SetEase(engine::Ease::OutFlash)
                  .OnComplete([self, t] {
                    auto* me = self.get();
                    // t is a bare pointer, so the model is checked before it is used again.
                    if (!me || !me->WizardGo) return;
                    me->_reaction = engine::tw::MoveLocalY(t, 0.4f, 0.3f)
                                        .SetEase(engine::Ease::InFlash)
                                        .OnComplete([self] {
                                          if (auto* m = self.get()) m->Recover();
                                        });
                  });
}

void WizardMove::PlayPush(const engine::GameObject* src, float value, Push kind) {
  auto* model = WizardGo.get();
  if (!model || !src) return;
  PlayHitClip();
  IsMove = true;
  _isRun = false;
  if (WizardStateEntity) WizardStateEntity->WizardState = Entity::WizardState::Hitted;
  ClearVFX();
  const float h = kind == Push::BlowUpAndBack ? 0.8f : 0.02f;
  engine::Vector3 own = model->transform()->position();
  own.y = h;
  engine::Vector3 from = src->transform()->position();
  from.y = 0.02f;
  // The heights decide the lift: BlowUpAndBack from 1 unit away gives (1, 0.78), about (0.79,
  // 0.62) after normalizing, while the other kinds push level.
  const engine::Vector3 dir = engine::math::Normalize(own - from);
  if (auto* rb = MRigidbody.get()) {
    // A value of 300 gives 3 as a velocity change, which ignores mass, but 6 and 10 as impulses,
    // which are divided by it.
    switch (kind) {
      case Push::Hit: rb->AddForce(dir * value / 100.0f, engine::ForceMode::VelocityChange); break;
      case Push::BlowUpAndBack: rb->AddForce(dir * value / 50.0f, engine::ForceMode::Impulse); break;
      case Push::BeatBack: rb->AddForce(dir * value / 30.0f, engine::ForceMode::Impulse); break;
    }
  }
  auto* t = model->transform();
  engine::tw::KillTweensOf(t);
  engine::Ref<WizardMove> self(this);
  // Also serves as the clock of the reaction: it completes after 1 s, and only then does Recover
  // run.
  auto tween = engine::tw::Scale(t, engine::Vector3(1.0f), 1.0f);
  if (kind == Push::Hit) tween.SetEase(engine::Ease::InFlash);
  _reaction = tween.OnComplete([self] {
    if (auto* me = self.get()) me->Recover();
  });
}

void WizardMove::PlayHit(const engine::GameObject* src, float value) { PlayPush(src, value, Push::Hit); }
void WizardMove::PlayBlowUpAndBack(const engine::GameObject* src, float value) {
  PlayPush(src, value, Push::BlowUpAndBack);
}
void WizardMove::PlayBeatBack(const engine::GameObject* src, float value) { PlayPush(src, value, Push::BeatBack); }

void WizardMove::UpdateCD() {
  if (!Entity) return;
  const float dt = engine::Time::deltaTime();
  Entity->UpdateBuffCd(dt);
  Entity->UpdateSkillCd(dt);
}

void WizardMove::UpdateHpSlider(bool isLead) {
  if (!MuiHpBarView || !Entity) return;
  engine::Vector2 point(0.0f);
  if (auto* mask = Mask(); mask && mask->HPMask)
    Framework::Utilities::Utility::WorldToUIPoint(mask->HPMask->transform(), point);
  auto* bus = Framework::Manager::EventManager::Instance();
  if (!bus) return;
  using Report = EventArgs::LiveSliderChangedValueEventArgs;
  std::shared_ptr<Report> report;
  // A slot's count is 1 when only the array holds it and higher while its report is out. With both
  // slots out, the loop finds nothing and a one-off report is made below.
  for (auto& slot : _hpReports) {
    if (!slot) {
      slot = std::make_shared<Report>(point, MuiHpBarView, Entity->HpNow(), Entity->hpTop, isLead);
    } else if (slot.use_count() == 1) {  // delivered and dropped by the bus: free to refill
      // Rebuilt in the same storage, so the shared_ptr and its count stay valid.
      std::destroy_at(slot.get());
      std::construct_at(slot.get(), point, MuiHpBarView, Entity->HpNow(), Entity->hpTop, isLead);
    } else {
      continue;
    }
    report = slot;
    break;
  }
  if (!report) report = std::make_shared<Report>(point, MuiHpBarView, Entity->HpNow(), Entity->hpTop, isLead);
  bus->DispatchEvent(Framework::Events::OnLiveSliderChangedValue, std::move(report));
}

void WizardMove::TearDown() {
  IsMoving = IsMove = IsMoveRush = false;
  mJoyMoveVec3 = engine::Vector3(0.0f);
  // Killed so that a pending completion cannot call Recover on an actor being torn down.
  _reaction.Kill();
  if (auto* sound = SoundManager::Instance()) {
    sound->StopSound(RunAudioPath);
    sound->StopSound(RushAudioPath);
  }
  WizardRealAttack::TearDown();
}

}  // namespace Game::Scripts::Game
