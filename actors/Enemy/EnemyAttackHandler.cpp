/*
 * Drives an enemy's attacks from animation key frames. Scan puts a ready skill into
 * NowWizardSkillEntity; the warning step lays a ground marker and records DirectionPoint; key
 * frames then start the hit shape, launch the projectile or place an effect, and the end of the
 * clip scans again. The skill's type number chooses marker, shape and bullet class alike.
 * DirectionPoint ties the steps together: the straight and scope shots read it later, so they go
 * where the warning pointed. Init must come before the key frames, and armed shapes are judged
 * only while AttackUpdate is called.
 */
#include "actors/Enemy/EnemyAttackHandler.h"

#include "actors/Enemy/EnemyLeadLink.h"
#include "actors/Pools/GameSceneVFXDataManager.h"
#include "actors/Tags/AnimationKeyFrameTag.h"
#include "actors/Tags/HitTags.h"
#include "battle/Define/AnimationNameConst.h"
#include "battle/Events.h"
#include "battle/Tags/SceneTags.h"
#include "data/Entity/WizardEntity.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "framework/Manager/EventManager.h"
#include "framework/Pool/SceneObjectExtension.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/StringExtension.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Enemy {

using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;
using Framework::Utilities::SceneObjectExtension;
using Framework::Utilities::StringExtension;
using Framework::Utilities::Utility;
using namespace AttackTypeHandler;
namespace GE = ::Game::Scripts::Game::Entity;

namespace {

// The skill's shape value `i` in world units; 0 when the row gives none.
float Prop(const WizardBase::SkillPtr& skill, size_t i) {
  // Row values are hundredths: 250 becomes 2.5. A missing value gives 0, so callers need no size
  // check.
  return skill && skill->typeSkillProp.size() > i ? Utility::NormalizeDistance(skill->typeSkillProp[i]) : 0.0f;
}

engine::Vector3 PositionOf(const engine::GameObject* o, const engine::Vector3& otherwise) {
  return o ? o->transform()->position() : otherwise;
}

// Where bullets and warnings aim at the lead: its Body point, else its node.
engine::Vector3 LeadBodyPosition() {
  EnemyLeadLink& lead = EnemyLeadLink::Current();
  const BodyMask* mask = lead.Mask();
  const engine::GameObject* body = mask ? mask->Body.get() : nullptr;
  return PositionOf(body ? body : lead.Node(), engine::Vector3(0.0f));
}

}  // namespace

// Built here as well as in AddAttackType, because StartAttack and AttackUpdate use the handlers
// without a null check.
EnemyAttackHandler::EnemyAttackHandler()
    : _singleAttackHandler(std::make_unique<SingleAttackHandler>()),
      _aroundAttackHandler(std::make_unique<AroundAttackHandler>()),
      _fanAttackHandler(std::make_unique<FanAttackHandler>()),
      _linearAttackHandler(std::make_unique<LinearAttackHandler>()),
      _scopeAttackHandler(std::make_unique<ScopeAttackHandler>()),
      _selfAttackHandler(std::make_unique<SelfAttackHandler>()) {}
EnemyAttackHandler::~EnemyAttackHandler() = default;

void EnemyAttackHandler::Init() {
  WizardMove::Init();
  AddAttackType();
  // Without a key-frame tag nothing is bound, so its attack, projectile and end-of-clip events do
  // not reach this enemy.
  auto* tag = KeyFrameTag.get();
  if (!tag) return;
  engine::Ref<EnemyAttackHandler> self(this);
  auto bind = [self](void (EnemyAttackHandler::*method)(int, const engine::AnimationEvent&)) {
    return [self, method](int ownerId, const engine::AnimationEvent& e) {
      if (auto* me = self.get()) (me->*method)(ownerId, e);
    };
  };
  tag->PlayAttackAction = bind(&EnemyAttackHandler::PlayAttackAction);
  tag->PlayDeadAction = bind(&EnemyAttackHandler::PlayDeadAction);
  tag->PlayCompleteAction = bind(&EnemyAttackHandler::PlayCompleteAction);
  tag->PlayFlyVFXAction = bind(&EnemyAttackHandler::PlayFlyVFXAction);
  tag->PlayFixedPointVFXAction = bind(&EnemyAttackHandler::PlayFixedPointVFXAction);
}

// New handlers drop any armed judge and the skill left from earlier use.
void EnemyAttackHandler::AddAttackType() {
  _singleAttackHandler = std::make_unique<SingleAttackHandler>();
  _aroundAttackHandler = std::make_unique<AroundAttackHandler>();
  _fanAttackHandler = std::make_unique<FanAttackHandler>();
  _linearAttackHandler = std::make_unique<LinearAttackHandler>();
  _scopeAttackHandler = std::make_unique<ScopeAttackHandler>();
  _selfAttackHandler = std::make_unique<SelfAttackHandler>();
  // The lead's controller is read once here; a lead that changes later is not picked up until this
  // runs again.
  engine::Ref<WizardBase> lead(EnemyLeadLink::Current().Controller());
  engine::Ref<WizardBase> self(this);
  for (BaseAttackHandler* h : std::initializer_list<BaseAttackHandler*>{
           _singleAttackHandler.get(), _aroundAttackHandler.get(), _fanAttackHandler.get(),
           _linearAttackHandler.get(), _scopeAttackHandler.get(), _selfAttackHandler.get()}) {
    h->AttackSource = self;
    h->AttackTarget = lead;
  }
}

void EnemyAttackHandler::DeInit() { WizardMove::DeInit(); }

void EnemyAttackHandler::TearDown() {
  RemoveWarningArea();
  RemoveAttackType();
  WizardMove::TearDown();
}

void EnemyAttackHandler::SetIDAndNumber(int id, int number, const std::vector<int>& skillList) {
  SkillList = skillList;
  Id = id;
  Number = number;
  if (auto* model = WizardGo.get()) model->SetName(std::to_string(id) + "_" + std::to_string(number));
}

void EnemyAttackHandler::Scan() {
  // While a warning shows, the skill it announces stays chosen; a new pick could make the blow
  // differ from the marker.
  if (IsShowWarning || !Entity) return;
  NowWizardSkillEntity = nullptr;
  // The entity hands out a plain pointer, so its list is searched for the shared pointer that
  // keeps the skill alive. With nothing ready the skill stays null, and the attack key frames then
  // start no blow.
  if (auto* ready = Entity->GetLastSkillCanUseNow())
    for (const auto& skill : Entity->GetWizardSkillEntities())
      if (skill.get() == ready) NowWizardSkillEntity = skill;
}

bool EnemyAttackHandler::IsBossOrElite() const { return Entity && (Entity->type == 5 || Entity->type == 6); }

Tags::WarningTipTag* EnemyAttackHandler::CurrentWarningTip() const { return _warningTipTag.get(); }

void EnemyAttackHandler::UpdateWarningProgress(float current, float total) {
  if (!IsBossOrElite()) return;
  if (auto* tip = _warningTipTag.get()) tip->UpdateProgress(current, total);
}

// ---- warnings ----

void EnemyAttackHandler::PlayAnimationByNameForWarning(const std::string& animationName) {
  const SkillPtr skill = NowWizardSkillEntity;
  if (!skill) return;
  // Old markers go before the clip and type checks, so a clip that needs no warning still clears
  // the last one.
  RemoveWarningArea();
  const auto state = Define::AnimationNameConst::TryGetState(animationName);
  if (!state || !GE::IsAttackClip(*state)) return;
  const int t = skill->typeSkill;
  if (t < 2 || t > 10) return;
  const bool boss = IsBossOrElite();
  const std::string line = boss ? kBossWarningLine : kWarningLine;
  const std::string around = boss ? kBossWarningAround : kWarningAround;
  const std::string fan = boss ? kBossWarningFan : kWarningFan;
  auto* model = WizardGo.get();
  if (!model) return;
  const engine::Vector3 at = model->transform()->position();
  const engine::Quaternion facing = model->transform()->rotation();
  engine::GameObject* marker = nullptr;
  bool isLine = false;
  switch (t) {
    case 2:
    case 10:
      marker = GenerateVFXWarning(line, at, facing, true, false, false);
      isLine = true;
      // The aim is fixed now: a straight shot fired later heads for this point even if the lead
      // has moved, which makes the warning something the player can dodge.
      DirectionPoint = LeadBodyPosition();
      break;
    case 3:
      marker = GenerateVFXWarning(around, at, facing, false, true, false);
      DirectionPoint = LeadBodyPosition();
      break;
    case 4: {
      // The scope marker is laid at the lead's node, or at the enemy when there is none. The same
      // point goes to the handler, so the later judgement is made around the place that was
      // marked.
      const engine::Vector3 lead = PositionOf(EnemyLeadLink::Current().Node(), at);
      marker = GenerateVFXWarning(around, lead, facing, false, true, true);
      DirectionPoint = lead;
      _scopeAttackHandler->targetPosition = lead;
      break;
    }
    case 5:
      marker = GenerateVFXWarning(fan, at, facing, false, false, false);
      DirectionPoint = LeadBodyPosition();
      break;
    default:
      return;  // 6 to 9 lay nothing
  }
  // The marker is null when its path is already shown or the pool gives none; the event below is
  // still sent.
  if (marker) {
    _warningTipTag = engine::Ref<Tags::WarningTipTag>(marker->GetComponent<Tags::WarningTipTag>());
    if (auto* tip = _warningTipTag.get()) {
      if (isLine) tip->IsLine = true;
      tip->SetScale(marker->transform()->localScale());
    }
  }
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::OnWarningShow);
}

engine::GameObject* EnemyAttackHandler::GenerateVFXWarning(const std::string& path, const engine::Vector3& position,
                                                           const engine::Quaternion& rotation, bool isLine,
                                                           bool isAround, bool isPoint) {
  if (HasVFX(path)) return nullptr;
  Tags::VFXTag* tag = Manager::GameSceneVFXDataManager::Instance()->GetObject(path);
  if (!tag) return nullptr;
  engine::GameObject* marker = tag->gameObject();
  marker->transform()->SetPosition(position);
  marker->transform()->SetRotation(rotation);
  const SkillPtr& skill = NowWizardSkillEntity;
  const float first = Prop(skill, 0), second = Prop(skill, 1);
  engine::Vector3 scale(1.0f);
  if (isLine) {
    // Width comes from the second value, length from the first: values 600 and 150 give a scale of
    // 1.5, 1, 6. A missing or zero value falls back to 1 wide or 3 long, so the marker does not
    // collapse to nothing.
    scale = {second > 0 ? second : 1.0f, 1.0f, first > 0 ? first : 3.0f};
  } else if (!isAround) {
    scale = engine::Vector3(first);
  } else if (isPoint) {
    scale = engine::Vector3(second);
  } else {
    // Doubled because the value is a radius: 250 gives a scale of 5.
    scale = engine::Vector3(2.0f * first);
  }
  marker->transform()->SetLocalScale(scale);
  AddVFX(tag);
  return marker;
}

void EnemyAttackHandler::RemoveWarningArea() {
  // The reference is dropped first, so UpdateWarningProgress cannot write to a marker that has
  // gone back. Normal and boss paths are both tried, since the enemy's rank is not asked here.
  _warningTipTag = {};
  for (const char* path : {kWarningFan, kWarningAround, kWarningLine, kBossWarningFan, kBossWarningAround, kBossWarningLine})
    RemoveVFX(path);
}

// ---- shapes ----

void EnemyAttackHandler::StartAttack(const SkillPtr& skill, float /*length*/) {
  // Reached from the attack key frame and from the landing of the scope projectile. Each shape has
  // one handler, so arming it again before its judgement restarts the clock and replaces the
  // skill: the earlier blow is then not judged.
  if (!skill) return;
  switch (skill->typeSkill) {
    case 1:
      _singleAttackHandler->Skill = skill;
      _singleAttackHandler->Attack();
      break;
    case 2:
      _linearAttackHandler->Skill = skill;
      _linearAttackHandler->_length = Prop(skill, 0);
      _linearAttackHandler->_width = Prop(skill, 1);
      _linearAttackHandler->Attack(0);
      break;
    case 3:
      _aroundAttackHandler->Skill = skill;
      _aroundAttackHandler->_radius = Prop(skill, 0);
      _aroundAttackHandler->Attack(0);
      break;
    case 4:
      _scopeAttackHandler->Skill = skill;
      // The first value is the reach from the enemy, the second the radius around the marked
      // point: 800 and 200 give Distance 8 and Radius 2.
      _scopeAttackHandler->Radius = Prop(skill, 1);
      _scopeAttackHandler->Distance = Prop(skill, 0);
      _scopeAttackHandler->Attack(0);
      break;
    case 5:
      _fanAttackHandler->Skill = skill;
      _fanAttackHandler->Radius = Prop(skill, 0);
      // The angle is already in degrees, so it is not divided by 100; a missing one gives 0.
      _fanAttackHandler->Angle = skill->typeSkillProp.size() > 1 ? static_cast<float>(skill->typeSkillProp[1]) : 0.0f;
      _fanAttackHandler->Attack(0);
      break;
    case 7:
      AddSelfBuffVFX(skill->buffId);
      _selfAttackHandler->Skill = skill;
      _selfAttackHandler->Attack();
      break;
    default:
      break;  // 6, 8, 9: no enemy shape; 10 strikes through its projectile
  }
}

void EnemyAttackHandler::AttackUpdate() {
  const float dt = engine::Time::deltaTime();
  _aroundAttackHandler->Tick(dt);
  _fanAttackHandler->Tick(dt);
  _linearAttackHandler->Tick(dt);
  _scopeAttackHandler->Tick(dt);
}

void EnemyAttackHandler::RemoveAttackType() {
  for (BaseAttackHandler* h : std::initializer_list<BaseAttackHandler*>{
           _singleAttackHandler.get(), _aroundAttackHandler.get(), _fanAttackHandler.get(),
           _linearAttackHandler.get(), _scopeAttackHandler.get(), _selfAttackHandler.get()})
    if (h) h->Destroy();
}

// ---- projectiles ----

void EnemyAttackHandler::AttackEffectFly() {
  const SkillPtr skill = NowWizardSkillEntity;
  if (!skill || StringExtension::IsNullOrWhiteSpace(skill->effectFly)) return;
  const int t = skill->typeSkill;
  if (t != 1 && t != 2 && t != 4 && t != 10) return;
  auto* model = WizardGo.get();
  if (!model) return;
  Tags::VFXTag* tag = Manager::GameSceneVFXDataManager::Instance()->GetObject(AssetUtility::GetVFXPath("game", skill->effectFly));
  if (!tag) return;
  engine::GameObject* effect = tag->gameObject();
  effect->SetName(skill->effectFly);
  Bullet::Bullet* bullet = nullptr;
  switch (t) {
    // The component may already be there from an earlier flight of the same pooled effect, so
    // skill, units, aim and time are set afresh below.
    case 1: bullet = SceneObjectExtension::AddOrGetComponent<Bullet::Enemy::EnemySingleTrackBullet>(effect); break;
    case 2: bullet = SceneObjectExtension::AddOrGetComponent<Bullet::Enemy::EnemySingleLineBullet>(effect); break;
    case 4: bullet = SceneObjectExtension::AddOrGetComponent<Bullet::Enemy::EnemyScopePointBullet>(effect); break;
    default: bullet = SceneObjectExtension::AddOrGetComponent<Bullet::Enemy::EnemySingleLineAroundBullet>(effect); break;
  }
  if (!bullet) return;
  EnemyLeadLink& lead = EnemyLeadLink::Current();
  bullet->SkillEntity = skill;
  bullet->SetAttackSourceEntity(Entity);
  bullet->SetAttackTargetEntity(lead.Unit());
  const BodyMask* mask = Mask();
  const engine::Vector3 start = PositionOf(mask ? mask->LeftBullet.get() : nullptr, model->transform()->position());
  effect->transform()->SetPosition(start);
  effect->transform()->SetRotation(engine::math::Identity());
  AddVFX(tag);
  bullet->SetObject(effect);
  // Flight time is given in hundredths of a second: 80 becomes 0.8 s.
  const float flight = Utility::NormalizeDistance(skill->flyTime);
  // Straight shots: as far as the skill reaches, towards the aim of the warning, level.
  auto straightEnd = [&] {
    // Start (0, 1, 0), aim (3, 0, 4) and reach 10 give the direction (0.6, 0, 0.8) and the end (6,
    // 1, 8), so the shot flies past the aim point to its full reach. An aim straight above or
    // below the start has no level direction, so the model's facing is used.
    engine::Vector3 dir = DirectionPoint - start;
    dir.y = 0;
    dir = glm::length(dir) > 1e-6f ? engine::math::Normalize(dir) : engine::math::Normalize(model->transform()->forward());
    return start + dir * Prop(skill, 0);
  };
  switch (t) {
    case 1: {
      const BodyMask* leadMask = lead.Mask();
      bullet->SetTarget(leadMask && leadMask->Body ? leadMask->Body.get() : lead.Node());
      static_cast<Bullet::Enemy::EnemySingleTrackBullet*>(bullet)->Run(flight);
      break;
    }
    case 2:
      bullet->SetTargetPosition(straightEnd());
      static_cast<Bullet::Enemy::EnemySingleLineBullet*>(bullet)->Run(flight);
      break;
    case 4: {
      // The landing spot keeps the warning's x and z but takes the lead's present body height.
      bullet->SetTargetPosition(engine::Vector3(DirectionPoint.x, LeadBodyPosition().y, DirectionPoint.z));
      bullet->SetTimeLength(flight);
      engine::Ref<EnemyAttackHandler> self(this);
      bullet->OnComplete = [self](const SkillPtr& s, Bullet::Bullet* b) {
        if (auto* me = self.get()) me->OnComplete(s, b);
      };
      static_cast<Bullet::Enemy::EnemyScopePointBullet*>(bullet)->Run();
      break;
    }
    default:
      bullet->SetTargetPosition(straightEnd());
      bullet->SetTimeLength(flight);
      static_cast<Bullet::Enemy::EnemySingleLineAroundBullet*>(bullet)->Run();
      break;
  }
  // Listed after Run, when the bullet is already flying, so SetOwner records the owner without
  // taking the effect's lease a second time.
  AddBullet(bullet);
}

void EnemyAttackHandler::OnComplete(const SkillPtr& skill, Bullet::Bullet* bullet) {
  if (!skill) return;
  // The bullet calls this before giving its effect back, so its position is still the landing
  // point. A missing impact effect does not stop the blow.
  if (engine::GameObject* impact = GenerateActionVFX(AssetUtility::GetVFXPath("game", skill->effectSkillName), nullptr))
    if (bullet) impact->transform()->SetPosition(bullet->gameObject()->transform()->position());
  // For the scope skill this arms the judge, which falls 0.15 s after the landing.
  StartAttack(skill, Prop(skill, 0));
}

// ---- key frames ----

void EnemyAttackHandler::PlayAttackAction(int ownerId, const engine::AnimationEvent&) {
  if (ownerId != OwnId()) return;
  RemoveWarningArea();
  if (NowWizardSkillEntity) StartAttack(NowWizardSkillEntity, Prop(NowWizardSkillEntity, 0));
}

void EnemyAttackHandler::PlayFlyVFXAction(int ownerId, const engine::AnimationEvent&) {
  if (ownerId != OwnId()) return;
  if (!NowWizardSkillEntity) {
    Logger::Error("没有技能为什么会释放飞行特效呢?");
    return;
  }
  AttackEffectFly();
}

void EnemyAttackHandler::PlayFixedPointVFXAction(int ownerId, const engine::AnimationEvent& event) {
  if (ownerId != OwnId()) return;
  // An effect named in the key frame wins over the skill's own; with neither a name nor a skill
  // there is nothing to place.
  std::string name = event.stringParameter;
  if (StringExtension::IsNullOrWhiteSpace(name)) {
    if (!NowWizardSkillEntity) return;
    name = NowWizardSkillEntity->effectFly;
  }
  auto* model = WizardGo.get();
  if (!model) return;
  if (engine::GameObject* vfx = GenerateActionVFX(AssetUtility::GetVFXPath("game", name), nullptr))
    vfx->transform()->SetPosition({DirectionPoint.x, model->transform()->position().y, DirectionPoint.z});
}

void EnemyAttackHandler::PlayDeadAction(int, const engine::AnimationEvent&) {
  if (auto* dissolve = DissolveModelTag.get()) {
    dissolve->SetTotalLength(0.25f);
    dissolve->SetIsDissolve(true);
  }
}

void EnemyAttackHandler::PlayCompleteAction(int, const engine::AnimationEvent& event) {
  const std::string& clip = event.clip ? event.clip->name : CurrentAnimationName();
  // Handled before the IsLive check, because an enemy that is no longer live must still announce
  // its disappearance.
  if (clip == "dead" || clip == "death") {
    auto* model = WizardGo.get();
    if (auto* bus = Framework::Manager::EventManager::Instance())
      bus->DispatchEvent(Framework::Events::OnEnemyDeadDisappearComplete,
                         EventArgs::EnemyDeadDisappearCompleteEventArgs(
                             Number, OwnId(), Id, PositionOf(model, engine::Vector3(0.0f))));
    return;
  }
  if (!WizardStateEntity || !WizardStateEntity->IsLive) return;
  if (clip == "birth") {
    // With _holdAfterBirth set, the enemy goes to idle without OnStart.
    if (!_holdAfterBirth) OnStart();
    PlayAnimation("idle");
    return;
  }
  // The end of any other clip frees the enemy: it returns to idle and looks for its next skill at
  // once, unless a warning is showing.
  WizardStateEntity->WizardState = GE::WizardState::Idle;
  Scan();
}

}  // namespace Game::Scripts::Game::Enemy
