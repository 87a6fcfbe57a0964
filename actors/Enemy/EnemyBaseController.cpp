/*
 * Decides what one enemy does in a frame: close in on the lead, warn, strike, or, when none of its
 * skill ids is above 0, walk to the guard point and kill itself there. Updater gates the frame on
 * life, vertigo and _isRun, then HandleAIByEnemy moves through Chase or fires through UseSkill.
 * IsFindTarget, IsShowWarning and the state in WizardStateEntity carry the decision from one frame
 * to the next. OnStart needs Entity to be set, and the trace point it takes goes back on death,
 * teardown or restart.
 */
#include "actors/Enemy/EnemyBaseController.h"

#include <algorithm>

#include "actors/Enemy/EnemyLeadLink.h"
#include "actors/Pools/GameSceneVFXDataManager.h"
#include "battle/Manager/GameSceneTerrainDataManager.h"
#include "battle/Tags/SceneTags.h"
#include "data/Entity/WizardEntity.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Enemy {

using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;
using Manager::GameSceneTerrainDataManager;
namespace GE = ::Game::Scripts::Game::Entity;
using S = GE::WizardState;

namespace {

// Stands in for the distance when a node is missing; being far beyond a normal attack range, it
// leads to the chase branch and not to a strike.
constexpr float kFar = 1e9f;
// Closer than this to its chase goal the enemy has arrived and can get no nearer.
constexpr float kArrived = 0.05f;

engine::GameObject* GuardNode() {
  auto* terrain = GameSceneTerrainDataManager::Instance();
  auto* guard = terrain ? terrain->GetGuardPointTag() : nullptr;
  return guard ? guard->gameObject() : nullptr;
}

float Gap(const engine::GameObject* a, const engine::GameObject* b) {
  if (!a || !b) return kFar;
  return glm::length(b->transform()->position() - a->transform()->position());
}

// Ignores height, so a goal above or below the model still counts as reached. Both nodes must be
// non-null, unlike in Gap.
float PlanarGap(const engine::GameObject* a, const engine::GameObject* b) {
  engine::Vector3 d = b->transform()->position() - a->transform()->position();
  d.y = 0;
  return glm::length(d);
}

}  // namespace

void EnemyBaseController::OnStart() {
  if (!Entity) return;
  // An empty list counts as unable to attack, and so does {0, 0}; {0, 12} can attack.
  _isNotAttack = std::none_of(SkillList.begin(), SkillList.end(), [](int id) { return id > 0; });
  // Skill distances are kept in hundredths of a world unit: 350 becomes 3.5.
  MaxAttackDistance = Entity->GetMinSkillDistance() / 100.0f;
  // The old point goes back before a new one is taken, so a restart never holds two.
  FreeTracePoint();
  _traceTargetPoint = engine::Ref<engine::GameObject>(EnemyLeadLink::Current().TakeTracePoint());
  IsFindTarget = true;
  _isRun = true;
  IsShowWarning = false;
}

void EnemyBaseController::OnStop() {
  EnemyHurtHandler::OnStop();
  PlayDefaultAnimation();
}

void EnemyBaseController::DeInit() { EnemyHurtHandler::DeInit(); }

void EnemyBaseController::TearDown() {
  if (Entity) Entity->OnCdOverFormSkill = nullptr;
  FreeTracePoint();
  EnemyHurtHandler::TearDown();
}

// The callback looks its enemy up through the Ref at call time and does nothing if it is gone.
// OnDisable and TearDown clear it, so InitData has to run again before cooldowns trigger a Scan.
void EnemyBaseController::InitData() {
  EnemyHurtHandler::InitData();
  if (!Entity) return;
  engine::Ref<EnemyBaseController> self(this);
  Entity->OnCdOverFormSkill = [self](Scripts::Entity::WizardSkillEntity& skill) {
    if (auto* me = self.get()) me->CdOverFormSkill(skill);
  };
}

void EnemyBaseController::OnDisable() {
  if (Entity) Entity->OnCdOverFormSkill = nullptr;
  RemoveAttackType();
  // An object on its way out must not go on to OnStop, which would start the default animation on
  // it.
  if (IsDeInited() || gameObject()->IsDestroying()) return;
  OnStop();
}

void EnemyBaseController::OnSelfDead() {
  EnemyHurtHandler::OnSelfDead();
  FreeTracePoint();
}

// Clearing the reference makes a repeated call harmless, which matters because death and a later
// teardown both come here.
void EnemyBaseController::FreeTracePoint() {
  if (auto* point = _traceTargetPoint.get()) EnemyLeadLink::Current().FreeTracePoint(point);
  _traceTargetPoint = {};
}

void EnemyBaseController::OnBirth() { PlayAnimation("birth"); }

float EnemyBaseController::GetThisToLeadDistance() const { return Gap(WizardGo.get(), EnemyLeadLink::Current().Node()); }

float EnemyBaseController::GetThisToGuardDistance() const { return Gap(WizardGo.get(), GuardNode()); }

// Rescans just in Idle or Moving, so a cooldown that ends during a blow leaves IsFindTarget as it
// was.
void EnemyBaseController::CdOverFormSkill(Scripts::Entity::WizardSkillEntity&) {
  if (!WizardStateEntity) return;
  const S state = WizardStateEntity->WizardState;
  if (state == S::Idle || state == S::Moving) Scan();
}

void EnemyBaseController::Updater() {
  if (!WizardStateEntity || !WizardStateEntity->IsLive || !EnemyLeadLink::Current().IsLive()) return;
  // Cooldowns and the HP bar go on while _isRun is false or vertigo holds the enemy; only what
  // follows is suspended.
  if (Entity && Entity->HpNow() > 0) {
    UpdateCD();
    UpdateHpSlider(false);
    if (Entity->HasVertigoBuff()) return;
  }
  if (!_isRun) return;
  if (WizardStateEntity->WizardState == S::Moving && _isNotAttack)
    if (auto* guard = GuardNode()) LookAtTarget(guard->transform()->position());
  // Runs before the decision because HandleAIByEnemy returns at once while Attacking, and the
  // delayed hit judges are needed in just that state.
  AttackUpdate();
  HandleAIByEnemy();
}

void EnemyBaseController::HandleAIByEnemy() {
  if (!WizardStateEntity || WizardStateEntity->WizardState == S::Attacking) return;
  // While the warning is up, nothing else is decided. With a total of 1.5 s, the skill's clip
  // starts on the frame where the summed delta times reach 1.5.
  if (IsShowWarning) {
    WarningCurrentTime += engine::Time::deltaTime();
    UpdateWarningProgress(WarningCurrentTime, WarningTotalTime);
    if (WarningTotalTime <= WarningCurrentTime) {
      WarningCurrentTime = 0;
      if (NowWizardSkillEntity) PlayAnimation(NowWizardSkillEntity->actionSkill);
      IsShowWarning = false;
    }
    return;
  }
  if (IsFindTarget && !_isNotAttack) {
    const float d = GetThisToLeadDistance();
    if (d < kMinAttackDistance || d > MaxAttackDistance) {
      Chase();
      return;
    }
  }
  if (IsFindTarget && _isNotAttack) {
    if (GetThisToGuardDistance() > 0.5f) {
      engine::GameObject* guard = GuardNode();
      MoveToTransform(guard, guard);
      return;
    }
  }
  // Stopping uses up this frame. The strike comes on a later one, since UseSkill refuses while
  // IsMove is set.
  if (IsMove) {
    MoveStop();
    return;
  }
  // The range is tested again because the check above is skipped when IsFindTarget is false.
  if (!_isNotAttack) {
    const float d = GetThisToLeadDistance();
    if (d >= kMinAttackDistance && d <= MaxAttackDistance)
      UseSkill();
    else
      Chase();
    return;
  }
  // The walk above ends at 0.5, inside this limit of 1.0, so an enemy that has arrived passes.
  // OnKillThis clears _isRun, which keeps UpdateValue from being repeated on the next frame.
  if (GetThisToGuardDistance() < 1.0f) {
    Logger::Info("自杀.对目标造成伤害");
    if (auto* terrain = GameSceneTerrainDataManager::Instance()) terrain->UpdateValue();
    OnKillThis(false);
  }
}

void EnemyBaseController::Chase() {
  EnemyLeadLink& lead = EnemyLeadLink::Current();
  engine::GameObject* leadNode = lead.Node();
  // Without a trace point of its own the enemy adopts the lead's node as its goal, and keeps it
  // for later frames.
  if (!_traceTargetPoint) _traceTargetPoint = engine::Ref<engine::GameObject>(leadNode);
  engine::GameObject* goal = _traceTargetPoint.get();
  if (!goal) {
    PlayDefaultAnimation();
    return;
  }
  // Standing on its goal, the enemy can get no closer: one whose reach ends short of the ring (or
  // inside the distance it keeps) would otherwise run in place for ever. It strikes from here.
  auto* model = WizardGo.get();
  if (model && !_isNotAttack && PlanarGap(model, goal) <= kArrived) {
    if (IsMove) MoveStop();
    if (CurrentAnimationName() == "run") PlayAnimation("idle");
    UseSkill();
    return;
  }
  MoveToTransform(goal, leadNode);
}

// Picks the ready skill and starts either its warning or its clip. It declines while the enemy is
// attacking, hit, dead, free, moving or already warning.
void EnemyBaseController::UseSkill() {
  if (!WizardStateEntity || !Entity) return;
  const S state = WizardStateEntity->WizardState;
  if (state == S::Attacking || state == S::Hitted || state == S::Dead || state == S::Free) return;
  if (IsMove || IsShowWarning) return;
  NowWizardSkillEntity = nullptr;
  // The entity returns a plain pointer, so the list is searched for the matching SkillPtr to keep.
  // With no skill ready the field stays null and nothing is played.
  if (auto* ready = Entity->GetLastSkillCanUseNow())
    for (const auto& skill : Entity->GetWizardSkillEntities())
      if (skill.get() == ready) NowWizardSkillEntity = skill;
  const SkillPtr skill = NowWizardSkillEntity;
  if (!skill) return;
  // Milliseconds to seconds: 1500 gives 1.5. A skill without a table row gets 0 and strikes with
  // no warning.
  WarningTotalTime = skill->mCsvSkill ? static_cast<float>(skill->mCsvSkill->warningTime) / 1000.0f : 0.0f;
  skill->UseSkill();
  const engine::GameObject* leadNode = EnemyLeadLink::Current().Node();
  if (leadNode) LookAtTarget(leadNode->transform()->position());
  if (WarningTotalTime > 0) {
    WarningCurrentTime = 0;
    IsShowWarning = true;
    if (auto* animator = MAnimation()) animator->Play("idle", 0, 0.0f);
    PlayAnimationByNameForWarning(skill->actionSkill);
    return;
  }
  PlayAnimation(skill->actionSkill);
}

void EnemyBaseController::Scan() {
  EnemyHurtHandler::Scan();
  if (!_isRun || !WizardStateEntity || !WizardStateEntity->IsLive || IsShowWarning) return;
  const SkillPtr& skill = NowWizardSkillEntity;
  if (!skill) {
    if (WizardStateEntity->WizardState != S::Moving) PlayAnimation("idle");
    return;
  }
  const float r = skill->typeSkillProp.empty() ? 0.0f : static_cast<float>(skill->typeSkillProp[0]) / 100.0f;
  const float d = GetThisToLeadDistance();
  // Searching ends when the lead is at least 0.65 away but inside the skill's reach. For a first
  // property of 250 the reach is 2.5, so 2.0 gives false, while 2.5 and 0.5 give true.
  IsFindTarget = d >= r || d < 0.65f;
}

void EnemyBaseController::PlayAnimationByName(const std::string& animationName, float clipLength) {
  // Any clip begun outside the Attacking state clears the leftover warning and hit shape. The
  // state is read before the base call, which could change it.
  if (WizardStateEntity && WizardStateEntity->WizardState != S::Attacking) {
    RemoveWarningArea();
    RemoveAttackType();
  } else if (!IsShowWarning) {
    if (const engine::GameObject* lead = EnemyLeadLink::Current().Node()) LookAtTarget(lead->transform()->position());
  }
  EnemyHurtHandler::PlayAnimationByName(animationName, clipLength);
  if (animationName != "birth") return;
  auto* model = WizardGo.get();
  if (!model) return;
  auto* pools = Manager::GameSceneVFXDataManager::Instance();
  if (Tags::VFXTag* birth = pools->GetObject(AssetUtility::GetVFXPath("game", "Birth"))) {
    auto* t = birth->gameObject()->transform();
    t->SetPosition(model->transform()->position());
    t->SetRotation(engine::math::Identity());
    t->SetLocalRotation(engine::math::Identity());
    AddVFX(birth);
  }
  if (!IsBossOrElite()) return;
  if (Tags::VFXTag* circle = pools->GetObject(AssetUtility::GetVFXPath("game", "fx_01_boss_fazhen"))) {
    auto* t = circle->gameObject()->transform();
    const BodyMask* mask = Mask();
    // Parented to the foot mask, or to the model if there is no mask, so the circle follows the
    // boss; the local values are then reset to sit exactly on that parent.
    circle->gameObject()->SetParent(mask ? mask->FootMask.get() : model, false);
    t->SetLocalPosition(engine::Vector3(0.0f));
    t->SetLocalRotation(engine::math::Identity());
    t->SetLocalScale(engine::Vector3(1.0f));
    AddVFX(circle);
  }
}

}  // namespace Game::Scripts::Game::Enemy
