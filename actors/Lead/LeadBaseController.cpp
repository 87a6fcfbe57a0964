/*
 * Runs the player's lead in battle: it reacts to bus events, moves the model by the joystick
 * vector, and in auto mode walks to an enemy and casts. Casting stores the current skill, marks it
 * used and plays its clip; the clip's start then drives the camera and the big-skill event, and
 * the bullet methods read the same stored skill. Each frame goes through one gated update, where
 * cooldowns come before attacks, movement and the auto logic. Init and InitData attach listeners
 * and callbacks that TearDown detaches again.
 */
#include "actors/Lead/LeadBaseController.h"

#include <cmath>
#include <memory>

#include "actors/Bullet/Bullet.h"
#include "actors/Pools/GameSceneVFXDataManager.h"
#include "actors/Tags/AnimationKeyFrameTag.h"
#include "battle/Define/AnimationNameConst.h"
#include "battle/EventArgs/PayloadPool.h"
#include "battle/Events.h"
#include "battle/Manager/GameSceneCameraManager.h"
#include "battle/Manager/GameSceneTerrainDataManager.h"
#include "battle/Manager/TombRun.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/Define/LevelKind.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/LeadSkillType.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/WizardEntity.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/camera/CameraShake.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/StringExtension.h"
#include "framework/Utilities/TransformExtension.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Lead {

using Framework::Manager::EventManager;
using Framework::Manager::SoundManager;
using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;
using Framework::Utilities::StringExtension;
using Framework::Utilities::Utility;
using S = Entity::WizardState;
using A = Entity::AnimationNameState;
namespace Ev = Framework::Events;

namespace {

// Used for log text. The switch has no default, so a compiler can warn when a new state lacks a
// name; a value outside the enum prints as "?".
const char* StateName(S s) {
  switch (s) {
    case S::Birth: return "Birth";
    case S::Idle: return "Idle";
    case S::Moving: return "Moving";
    case S::Attacking: return "Attacking";
    case S::Hitted: return "Hitted";
    case S::Dead: return "Dead";
    case S::Free: return "Free";
  }
  return "?";
}

// An exact comparison is enough, because movement is ended here by assigning a zero vector, not by
// letting the value fade.
bool IsZero(const engine::Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

void LeadBaseController::Init() {
  _runPath = AssetUtility::GetVFXPath("game", "Run");
  LeadHurtHandler::Init();
  // The _listening flag keeps a repeated Init from registering the same handlers twice, which
  // would make one event run them twice. TearDown clears it, so the lead can be initialised again.
  if (auto* bus = EventManager::Instance(); bus && !_listening) {
    bus->AddListener(Ev::GameJoystickReady, this, &LeadBaseController::JoystickReady);
    bus->AddListener(Ev::OnLeadIsCanMoving, this, &LeadBaseController::OnLeadIsCanMoving);
    bus->AddListener(Ev::OnActiveUseSkill, this, &LeadBaseController::OnActiveUseSkill);
    bus->AddListener(Ev::OnEnemyDeadComplete, this, &LeadBaseController::OnEnemyDeadComplete);
    bus->AddListener(Ev::OnPickupEnemyJackReward, this, &LeadBaseController::OnPickupEnemyJackReward);
    _listening = true;
  }
  IsRushDelay = false;
  RushDelayTime = 0;
}

void LeadBaseController::SkillHandler() {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  // Without a unit or lobby skill data the unit's skill list is left as it was.
  if (!Entity || !ds || !ds->skillData()) return;
  Entity->UpdateSkillList(ds->skillData()->GetCanUseList());
}

void LeadBaseController::InitData() {
  SkillHandler();
  LeadHurtHandler::InitData();
  // The cooldown callback is chained, not replaced: the earlier handler runs first, then this one.
  // _cdBound matters because a second binding would save this lambda as the "previous" one, and
  // each finished cooldown would reach CdOverFormSkill twice.
  if (Entity && !_cdBound) {
    _previousCdOver = Entity->OnCdOverFormSkill;
    Entity->OnCdOverFormSkill = [self = engine::Ref<LeadBaseController>(this),
                                 previous = _previousCdOver](Scripts::Entity::WizardSkillEntity& skill) {
      if (previous) previous(skill);
      if (auto* me = self.get()) me->CdOverFormSkill(skill);
    };
    _cdBound = true;
  }
  // Battle music: one of the level's tracks, looping.
  if (auto* levels = Manager::GameLevelDataManager::Instance())
    if (const auto* row = levels->GetCurrentUseData(); row && !row->bgSound.empty()) {
      // size() is passed as the upper bound and the result is used as an index directly, so this
      // relies on Random leaving that bound out: with three tracks the valid picks are 0 to 2.
      const int index = Utility::Random(0, static_cast<int>(row->bgSound.size()));
      if (auto* sound = SoundManager::Instance())
        sound->PlayMusic(AssetUtility::GetSoundPath("game", std::to_string(row->bgSound[index])), true);
    }
  // The talisman school holds no weapon in its right hand.
  if (auto* ds = Framework::DataSource::LobbyDS::Instance())
    if (auto* skills = ds->skillData(); skills && skills->MCurrentLeadSkillType == Scripts::Entity::LeadSkillType::FuZhou)
      if (auto* mask = Mask(); mask && mask->RightWeapon)
        if (auto* renderer = mask->RightWeapon->GetComponentInChildren<engine::Renderer>(true))
          renderer->SetEnabled(false);
  // The callback holds a Ref and checks it on each call, so it does nothing once the controller is
  // gone. TearDown also removes it from the tag.
  if (auto* tag = KeyFrameTag.get())
    tag->PlayShakeAction = [self = engine::Ref<LeadBaseController>(this)](int ownerId, const engine::AnimationEvent& e) {
      if (auto* me = self.get()) me->PlayShakeAction(ownerId, e);
    };
}

engine::AudioSource* LeadBaseController::RunSoundSource() const { return runSoundSource.get(); }

// Opens the gate for Updater through _isRun and IsCanMoving. Without a unit it returns first,
// leaving both flags unchanged.
void LeadBaseController::OnStart() {
  if (!Entity) return;
  _isRun = true;
  EnsureHpBar();
  UpdateHpSlider(true);
  IsCanMoving = true;
  if (auto* model = WizardGo.get()) {
    // Reuses an audio source already on the model, so starting again does not stack a second one.
    // The run loop then plays all the time, and StartRunAudio and StopRunAudio merely change its
    // volume.
    auto* source = model->GetOrAddComponent<engine::AudioSource>();
    runSoundSource = engine::Ref<engine::AudioSource>(source);
    if (auto* sound = SoundManager::Instance()) source->SetClip(sound->GetSoundClip(RunAudioPath));
    source->loop = true;
    source->SetVolume(0.0f);  // muted until the joystick moves the lead
    source->Play();
  }
}

void LeadBaseController::OnStop() {
  LeadHurtHandler::OnStop();
  PlayAnimation("idle");
}

void LeadBaseController::StartRunAudio() {
  LeadHurtHandler::StartRunAudio();
  if (auto* source = runSoundSource.get()) {
    auto* sound = SoundManager::Instance();
    // The volume is read at each start, so a changed sound setting is picked up the next time the
    // lead runs. Without a sound manager it plays at full volume.
    source->SetVolume(sound ? sound->SoundVolume() : 1.0f);
  }
}

void LeadBaseController::StopRunAudio() {
  LeadHurtHandler::StopRunAudio();
  if (auto* source = runSoundSource.get()) source->SetVolume(0.0f);
}

// IsCanMoving and the Free state stop everything, cooldowns included, while a cleared _isRun still
// lets cooldowns tick. A stun blocks only the auto logic at the end; OnMove has already run by
// then.
void LeadBaseController::Updater() {
  if (!WizardStateEntity || WizardStateEntity->WizardState == S::Free || !IsCanMoving) return;
  UpdateCD();
  if (!_isRun) return;
  AttackUpdate();
  OnMove();
  UpdateHpSlider(true);
  if (WizardStateEntity->WizardState != S::Attacking && !(Entity && Entity->HasVertigoBuff())) HandleAIByLead();
}

void LeadBaseController::OnMove() {
  if (!Entity) return;
  const float dt = engine::Time::deltaTime();
  // Recomputed each frame so that changes to the unit's speed take effect at once. A rush
  // multiplies it by eight: a normalized speed of 5 becomes 40.
  MoveSpeed = Utility::NormalizeDistance(Entity->moveSpeed) * (IsMoveRush ? 8.0f : 1.0f);
  // Pause after a rush. HandleAIByLead does nothing while it lasts, so the auto logic cannot set
  // off again immediately.
  if (IsRushDelay) {
    RushDelayTime += dt;
    if (RushDelayTime > kRushDelay) {
      IsRushDelay = false;
      RushDelayTime = 0;
    }
  }
  engine::GameObject* model = WizardGo.get();
  // One frame of movement. The facing is set first, from the position before the move. With
  // direction (1, 0, 0), speed 5 and a frame of 0.02 s, the model shifts 0.1 units along x.
  auto step = [&] {
    if (!model) return;
    auto* t = model->transform();
    LookAtTarget(t->position() + mJoyMoveVec3);
    t->SetPosition(t->position() + mJoyMoveVec3 * MoveSpeed * dt);
  };
  // While a skill move is active it replaces normal movement and the rush. The direction is
  // cleared after one step, so a cast nudges the lead for a single frame unless something sets the
  // vector again before the window ends.
  if (_isSkillMove) {
    moveRushTime += dt;
    if (moveRushTime > kSkillMoveTime) {
      _isSkillMove = false;
      moveRushTime = 0;
    }
    if (!IsZero(mJoyMoveVec3)) {
      step();
      mJoyMoveVec3 = engine::Vector3(0.0f);
    }
    return;
  }
  // Standing still returns before the rush timer, so rush time is counted only in frames that
  // actually move.
  if (IsZero(mJoyMoveVec3)) return;
  step();
  if (IsMoveRush) {
    moveRushTime += dt;
    if (moveRushTime > kRushTime) {
      // The flag and direction are cleared before MoveStop, and the pause begins last, so the next
      // frame runs at normal speed with the auto logic held back.
      IsMoveRush = false;
      mJoyMoveVec3 = engine::Vector3(0.0f);
      MoveStop();
      IsRushDelay = true;
    }
  }
}

void LeadBaseController::HandleAIByLead() {
  // Auto mode yields to a lead that is already moving, is pausing after a rush or has no live
  // enemies left to fight.
  if (!AutoMakeOn() || IsMoving || IsRushDelay || LiveEnemyCount() == 0) return;
  // A dead lead never walks, whatever revived its can-act flag.
  if (!Entity || Entity->HpNow() <= 0 || !WizardStateEntity || !WizardStateEntity->IsLive) return;
  // The old target is dropped first so that the choice is made afresh and not tied to an enemy
  // picked earlier.
  AttackTarget = {};
  engine::GameObject* target = GetAttackTarget();
  if (!target || !WizardGo) return;
  const float d = Framework::Utilities::TransformExtension::DistanceByTransform(WizardGo->transform(), target->transform());
  Scan();
  if (!NowWizardSkillEntity) return;
  const int type = NowWizardSkillEntity->typeSkill;
  // The range is half the normalized first property: if that value is 6, the reach is 3, so an
  // enemy 4 units away is walked to and one at 2.5 is attacked. With no properties the reach is 0
  // and any gap means walking.
  const float reach = NowWizardSkillEntity->typeSkillProp.empty()
                          ? 0.0f
                          : Utility::NormalizeDistance(NowWizardSkillEntity->typeSkillProp[0]) * 0.5f;
  // Types 7 and 8 skip the range check and are cast from wherever the lead stands.
  if (type != 7 && type != 8 && d > reach) {
    MoveToTransform(target);
    return;
  }
  // In range but still walking: this frame only stops. UseSkill refuses to cast while IsMove is
  // set, so the cast waits for a later frame.
  if (IsMove) {
    MoveStop();
    return;
  }
  UseSkill();
}

// The cast made by auto mode. It picks the skill through Scan and repeats the state checks itself,
// so it can be called without going through HandleAIByLead.
void LeadBaseController::UseSkill() {
  if (!AutoMakeOn() || !WizardStateEntity || IsMove) return;
  const S state = WizardStateEntity->WizardState;
  if (state == S::Birth || state == S::Attacking || state == S::Dead || state == S::Free) return;
  Scan();
  if (!NowWizardSkillEntity) return;
  AttackTarget = {};
  engine::GameObject* target = GetAttackTarget();
  // Leaves before the skill is marked as used, so having nobody to hit does not spend it.
  if (!target) {
    PlayAnimation("idle");
    return;
  }
  // Opens the skill-move window but sets no direction, unlike the overload that takes a skill, so
  // this path adds no step towards the enemy.
  _isSkillMove = true;
  NowWizardSkillEntity->UseSkill();
  StopAllAudio();
  LookAtTarget(target->transform()->position());
  PlayAnimation(NowWizardSkillEntity->actionSkill);
}

// Casts a skill chosen by the caller. It needs neither auto mode nor a target: with no enemy the
// skill is still used and its clip still plays, just without turning or stepping.
void LeadBaseController::UseSkill(const SkillPtr& skill) {
  if (!skill) return;
  if (Entity && Entity->HasVertigoBuff()) {
    Logger::Info("你现在是被晕住的状态 你想干嘛?");
    return;
  }
  _isSkillMove = true;
  AttackTarget = {};
  // Stored before the clip starts, because the big-skill event and both bullet methods take the
  // skill from this field.
  NowWizardSkillEntity = skill;
  skill->UseSkill();
  engine::GameObject* target = GetAttackTarget();
  if (target && WizardGo) {
    const engine::Vector3 to = target->transform()->position() - WizardGo->transform()->position();
    // The length check avoids dividing by zero when the lead stands on its target. Height is
    // dropped after normalizing, so an offset of (3, 4, 0) gives (0.6, 0, 0), a shorter step than
    // towards an enemy on level ground.
    const engine::Vector3 n = glm::length(to) > 1e-6f ? to / glm::length(to) : engine::Vector3(0.0f);
    mJoyMoveVec3 = engine::Vector3(n.x, 0.0f, n.z);
    LookAtTarget(target->transform()->position());
  }
  PlayAnimation(skill->actionSkill);
}

void LeadBaseController::OnActiveUseSkill(const EventArgs::ActiveUseSkillEventArgs& e) {
  if (!WizardStateEntity) return;
  Logger::Info(std::string("收到技能释放消息 => ") + StateName(WizardStateEntity->WizardState));
  // A request that arrives during an attack is dropped, not queued.
  if (WizardStateEntity->WizardState == S::Attacking || !e.WizardSkillEntity) return;
  StopAllAudio();
  UseSkill(e.WizardSkillEntity);
}

void LeadBaseController::CdOverFormSkill(Scripts::Entity::WizardSkillEntity&) {
  if (!WizardStateEntity) return;
  const S s = WizardStateEntity->WizardState;
  // Choosing again is limited to Idle and Moving. During an attack the stored skill must stay put,
  // since its bullets are still built from it.
  if (s == S::Idle || s == S::Moving) Scan();
}

void LeadBaseController::PlayAnimationByName(const std::string& animationName, float clipLength) {
  LeadHurtHandler::PlayAnimationByName(animationName, clipLength);
  // Ties the running effect to the run clip: it is created once when running begins, and any other
  // clip removes it. The HasVFX checks keep a repeated "run" from adding a second copy.
  if (animationName == "run") {
    if (!HasVFX(_runPath)) GenerateVFX(_runPath, Mask() ? Mask()->EffectMask.get() : nullptr, false);
  } else if (HasVFX(_runPath)) {
    RemoveVFX(_runPath);
  }
  engine::GameObject* target = GetAttackTarget();
  const auto state = Define::AnimationNameConst::TryGetState(animationName);
  // Clips with no known state and those that are not attacks end here, so turning, camera and
  // event belong to attacks alone.
  if (!state || !Entity::IsAttackClip(*state)) return;
  if (target) LookAtTarget(target->transform()->position());
  // The attack camera named after the clip, at the lead, for the clip's length.
  if (auto* cameras = Manager::GameSceneCameraManager::Instance(); cameras && WizardGo)
    cameras->StartAttack(animationName, WizardGo->transform()->position(), clipLength);
  if (Entity::IsBigSkillClip(*state))
    if (auto* bus = EventManager::Instance())
      bus->DispatchEvent(Ev::OnAttackReleaseBigSkill,
                         EventArgs::PooledPayload<EventArgs::AttackReleaseBigSkillEventArgs>(NowWizardSkillEntity, animationName));
}

void LeadBaseController::PlayShakeAction(int ownerId, const engine::AnimationEvent& event) {
  // Animation events carry an owner id, and those of other units are ignored. The event's integer
  // sets both strength and frequency, so a value of 3 gives 3.0 for each.
  if (!Entity || ownerId != Entity->WizardEntityId) return;
  engine::GameObject* model = WizardGo.get();
  auto* impulse = model ? model->GetComponent<engine::ImpulseSource>() : nullptr;
  if (!impulse) return;
  impulse->amplitudeGain = static_cast<float>(event.intParameter);
  impulse->frequencyGain = static_cast<float>(event.intParameter);
  impulse->GenerateImpulse();
}

// Takes a bullet of the kind the skill type asks for: 1 follows the target from the hand, 2 flies
// a line from the body, 3 sits around the lead and 4 acts on a point. Other types spawn nothing. A
// negative time means the bullet lasts as long as its effect.
void LeadBaseController::SpawnBullet(int type, const std::string& path, engine::GameObject* target, float time,
                                     bool fixedPointAtTarget) {
  const SkillPtr skill = NowWizardSkillEntity;
  const BodyMask* mask = Mask();
  const engine::Vector3 hand = PointOr(mask ? mask->LeftBullet.get() : nullptr);
  // With no target the aim falls back to the same point that case 3 uses for its bullet, so a shot
  // can still be placed.
  const engine::Vector3 aim = target ? target->transform()->position() : PointOr(nullptr);
  namespace L = Bullet::Lead;
  // As long as the effect lasts, when asked: known once one is taken from the pool.
  auto seconds = [time](const Bullet::Bullet& b) {
    if (time >= 0.0f) return time;
    const auto* tag = b.gameObject()->GetComponent<Tags::VFXTag>();
    return tag ? tag->MaxTimeLength() : 0.0f;
  };
  switch (type) {
    case 1:
      // TakeBullet may give nothing, in which case the shot is skipped. Target, end point and
      // lifetime are all set before Run in each case, so the bullet starts fully configured.
      if (auto* b = TakeBullet<L::LeadSingleTrackBullet>(path, hand, skill, true)) {
        b->SetTarget(target);
        b->SetTargetPosition(ShotEnd(hand, aim, skill));
        b->Run(seconds(*b));
      }
      break;
    case 2: {
      const engine::Vector3 body = PointOr(mask ? mask->Body.get() : nullptr);
      if (auto* b = TakeBullet<L::LeadLineBullet>(path, body, skill, true)) {
        b->SetTargetPosition(ShotEnd(body, aim, skill));
        b->TimeLength = seconds(*b);
        b->Run();
      }
      break;
    }
    case 3: {
      const engine::Vector3 at = PointOr(nullptr);
      if (auto* b = TakeBullet<L::LeadAroundBullet>(path, at, skill, true)) {
        b->SetTargetPosition(at);
        b->TimeLength = seconds(*b);
        b->Run();
      }
      break;
    }
    case 4:
      if (auto* b = TakeBullet<L::LeadScopePointBullet>(path, hand, skill, true)) {
        // Starts the effect at the aim point instead of the hand, so it appears on the enemy
        // without flying there.
        if (fixedPointAtTarget) b->SetStartPosition(aim);
        b->SetTargetPosition(aim);
        b->TimeLength = seconds(*b);
        b->Run();
      }
      break;
    default:
      break;
  }
}

void LeadBaseController::GenerateBullet(engine::GameObject* target) {
  const SkillPtr skill = NowWizardSkillEntity;
  // A blank effectFly marks a skill without a projectile. The path is built after this check, so
  // no lookup is made for an empty name.
  if (!skill || StringExtension::IsNullOrWhiteSpace(skill->effectFly)) return;
  SpawnBullet(skill->typeSkill, AssetUtility::GetVFXPath("game", skill->effectFly), target,
              Utility::NormalizeDistance(skill->flyTime), false);
}

// Spawns the skill's own effect for the talisman school. The clip must match the current skill's
// action, which filters out calls from other clips.
void LeadBaseController::GeneratorAttack(engine::GameObject* target, const std::string& clipName) {
  const SkillPtr skill = NowWizardSkillEntity;
  if (!skill || clipName != skill->actionSkill) return;
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  auto* skills = ds ? ds->skillData() : nullptr;
  if (!skills || skills->MCurrentLeadSkillType != Scripts::Entity::LeadSkillType::FuZhou) return;
  if (StringExtension::IsNullOrWhiteSpace(skill->effectSkillName)) return;
  const std::string path = AssetUtility::GetVFXPath("game", skill->effectSkillName);
  // An effect already present is not spawned again, so repeated calls within one clip produce a
  // single copy.
  if (HasVFX(path)) return;
  SpawnBullet(skill->typeSkill, path, target, kEffectsOwnTime, true);
}

// Point on a horizontal circle, with the angle in degrees from +x towards +z and the height
// unchanged. From (1, 0, 2) at 90 degrees and distance 3 it gives about (1, 0, 5).
engine::Vector3 LeadBaseController::CalculationRadian(const engine::Vector3& position, float angle, float distance) {
  const float radians = angle * engine::kDeg2Rad;
  return {position.x + distance * std::cos(radians), position.y, position.z + distance * std::sin(radians)};
}

void LeadBaseController::Rebirth() {
  if (!WizardStateEntity) return;
  // HandleAIByLead requires both the live flag and positive health, so restoring one without the
  // other would leave the lead idle in auto mode.
  WizardStateEntity->IsLive = true;
  WizardStateEntity->WizardState = S::Idle;
  if (auto* ds = Framework::DataSource::LobbyDS::Instance())
    if (auto* player = ds->mainPlayer()) player->wizardEntity.ResetHpValue();
  // Health is reset on the lobby player's unit as well as on the battle unit, and before the bar
  // is refreshed, so that the bar shows the restored value.
  if (Entity) Entity->ResetHpValue();
  _isRun = true;
  EnsureHpBar();
  UpdateHpSlider(true);
  PlayAnimation("idle");
}

void LeadBaseController::JoystickReady(const EventArgs::GameJoystickReadyEventArgs& e) {
  // A view that is not a joystick makes the cast yield null, and that null is passed on.
  SetGameJoystick(dynamic_cast<IGameJoystick*>(e.View.get()));
}

// This flag gates the whole of Updater, so switching it off also freezes cooldowns and attacks,
// not just walking.
void LeadBaseController::OnLeadIsCanMoving(const EventArgs::LeadIsCanMovingEventArgs& e) { IsCanMoving = e.IsCanMoving; }

void LeadBaseController::OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs&) {
  StopAllAudio();
  PlayDefaultAnimation();
  auto* levels = Manager::GameLevelDataManager::Instance();
  const auto* row = levels ? levels->GetCurrentUseData() : nullptr;
  Logger::Info("towerType => " + std::to_string(row ? row->towerType : 0));
  // Runs after the default clip has been started, so in a multi-area level the walk's run clip
  // comes last and is the one that shows.
  if (row && Scripts::Define::LevelKind::Of(*row).MultiArea()) WalkOn(*row);
}

// A cleared room of a multi-area map: its exit door opens and the lead walks to the exit on its
// own, except from the run's last room, where the run ends.
void LeadBaseController::WalkOn(const Framework::DataConfig::CsvTower& row) {
  engine::Engine* eng = engine();
  if (!eng) return;
  // Without a TombRun the last-room check does not apply and the lead walks on.
  if (const auto* run = eng->Get<Manager::TombRun>(); run && run->IsLastRoom(row.towerId)) return;
  auto* terrain = Manager::GameSceneTerrainDataManager::Instance();
  Tags::MapInfoTag* area = terrain ? terrain->GetCurrentLevelJump(terrain->GetId()) : nullptr;
  if (!area) {
    Logger::Error("当前区域不存在=>" + std::to_string(terrain ? terrain->GetId() : 0));
    return;
  }
  if (auto* door = area->NextDoorMark.get()) door->OpenDoor();
  // The door is opened before the rescan so that the path data is rebuilt with the passage already
  // open; scanned earlier, the route could still be blocked.
  engine::Pathfinder::Of(*eng).Scan();
  auto* follower = gameObject()->GetComponent<engine::PathFollower>();
  const Tags::JumpToNextPointTag* exit = area->NextPointTag.get();
  if (!follower || !exit) {
    Logger::Error("主角没有寻路组件或区域没有出口");
    return;
  }
  // Uses the speed last computed by OnMove, so the automatic walk matches the lead's own pace.
  follower->maxSpeed = MoveSpeed;
  follower->canSearch = true;
  follower->canMove = true;
  follower->SetDestination(exit->transform()->position());
  if (auto* animator = MAnimation()) animator->Play("run");
}

void LeadBaseController::OnPickupEnemyJackReward(const EventArgs::PickupJackRewardEventArgs&) {
  const std::string path = AssetUtility::GetVFXPath("game", "fx_22_huodewupin");
  auto* pools = Manager::GameSceneVFXDataManager::Instance();
  Tags::VFXTag* tag = pools ? pools->GetObject(path) : nullptr;
  if (!tag) {
    Logger::Warning("没有找到特效=>" + path);
    return;
  }
  engine::GameObject* go = tag->gameObject();
  // Parented first, because the local position and scale set below are relative to the new parent.
  // The rotation is set in world space, so the effect starts upright whatever way the lead faces.
  go->SetParent(Mask() ? Mask()->HitEffectMask.get() : nullptr, false);
  go->transform()->SetLocalPosition(engine::Vector3(0.0f));
  go->transform()->SetRotation(engine::math::Identity());
  go->SetName(AssetUtility::FileName(path));
  if (auto* animator = MAnimation()) go->transform()->SetLocalScale(animator->transform()->localScale());
  AddVFX(tag);
}

void LeadBaseController::FixedUpdate() {
  // Movement is done through the transform, so any velocity picked up from collisions is wiped at
  // each physics step to keep the lead from drifting.
  if (auto* rb = MRigidbody.get()) rb->SetVelocity(engine::Vector3(0.0f));
}

void LeadBaseController::OnDisable() { RemoveAttackType(); }

void LeadBaseController::DeInit() { LeadHurtHandler::DeInit(); }

void LeadBaseController::TearDown() {
  // Removed while the effect list is still in place, before the base class tears down its part.
  if (HasVFX(_runPath)) RemoveVFX(_runPath);
  RushDelayTime = 0;
  IsRushDelay = false;
  // Puts back the handler saved by InitData. The _cdBound check matters: without a prior binding
  // the saved handler is empty, and restoring it would erase one set by someone else.
  if (Entity && _cdBound) Entity->OnCdOverFormSkill = _previousCdOver;
  _previousCdOver = nullptr;
  _cdBound = false;
  // Free makes Updater return at once, so a frame arriving during or after the teardown does
  // nothing.
  if (WizardStateEntity) WizardStateEntity->WizardState = S::Free;
  MuiHpBarView = {};
  _isRun = false;
  if (auto* tag = KeyFrameTag.get()) tag->PlayShakeAction = nullptr;
  if (_listening)
    if (auto* bus = EventManager::Instance()) {
      // Mirrors the registrations in Init one for one; a listener added there needs its removal
      // here, or the bus would keep calling a lead that has been torn down.
      bus->RemoveListener(Ev::GameJoystickReady, this, &LeadBaseController::JoystickReady);
      bus->RemoveListener(Ev::OnLeadIsCanMoving, this, &LeadBaseController::OnLeadIsCanMoving);
      bus->RemoveListener(Ev::OnActiveUseSkill, this, &LeadBaseController::OnActiveUseSkill);
      bus->RemoveListener(Ev::OnEnemyDeadComplete, this, &LeadBaseController::OnEnemyDeadComplete);
      bus->RemoveListener(Ev::OnPickupEnemyJackReward, this, &LeadBaseController::OnPickupEnemyJackReward);
    }
  _listening = false;
  LeadHurtHandler::TearDown();
  // Ends the looping battle music that InitData started.
  if (auto* sound = SoundManager::Instance()) sound->StopMusic();
}

}  // namespace Game::Scripts::Game::Lead
