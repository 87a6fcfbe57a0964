/*
 * Drives one unit through stateWizard: 1 ready, 2 moving, 3 striking, 5 dead, 0 torn down.
 * updateActor advances buffs and cooldowns, then the animation timers, and then moves or strikes.
 * useSkill only begins a strike; the hits land later, when the strike timer calls onActionBoom,
 * and onActionComplete returns the actor to ready. The target list is borrowed from the owner and
 * must outlive its use here.
 */
#include "prototype/Wizard/WizardActor.h"

#include <string>

#include "data/Entity/WizardEntity.h"
#include "data/Entity/WizardSkillEntity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Utility.h"
#include "prototype/Events.h"

namespace Game::Scripts::Wizard {

using Framework::Utilities::Utility;

namespace {
// Skill areas are stored as whole hundredths: 250 becomes 2.5.
float Hundredths(int v) { return static_cast<float>(v) / 100.0f; }
}  // namespace

bool WizardActor::IsLead() const { return mWizardEntity && mWizardEntity->type < 5; }

engine::Transform* WizardActor::Body() const {
  engine::GameObject* go = mWizardBodyGo.get();
  return go ? go->transform() : nullptr;
}

void WizardActor::initWizardActor(std::shared_ptr<Entity::WizardEntity> entity, engine::Vector3 point) {
  initWizardAnimation(std::move(entity), point);
  stateWizard = 1;
  // `entity` has been moved from by now, so the unit is reached through the member.
  if (!mWizardEntity) return;
  // The unit's own callbacks drive the actor: a cooldown's end tries a skill, death plays it out.
  const engine::WeakLife life = Watch();
  // The unit is shared and can outlive this actor, so the callbacks check `life` before they touch
  // `this`.
  mWizardEntity->OnCdOverFormSkill = [this, life](Entity::WizardSkillEntity& skill) {
    if (life.Alive()) onCdOverFormSkill(skill);
  };
  mWizardEntity->OnWizardDead = [this, life] {
    if (life.Alive()) onWizardEntityDead();
  };
}

void WizardActor::setTargetList(const ActorList* list) {
  targetList = list;
  selectTargetWizardActor();
}

// Picks the nearest body, the earlier one on a tie, and none at 10000 or farther. It runs when the
// list is set, not each frame, so an enemy keeps its target even if another comes nearer.
void WizardActor::selectTargetWizardActor() {
  targetWizardActor = nullptr;
  engine::Transform* self = Body();
  if (!targetList || !self) return;
  float best = 10000.0f;
  for (const auto& a : *targetList) {
    engine::Transform* body = a ? a->Body() : nullptr;
    if (!body) continue;
    const float d = glm::length(body->position() - self->position());
    if (d < best) {
      best = d;
      targetWizardActor = a.get();
    }
  }
}

void WizardActor::updateActor() {
  if (!mWizardEntity) return;
  const float dt = engine::Time::deltaTime();
  mWizardEntity->UpdateBuffCd(dt);
  mWizardEntity->UpdateSkillCd(dt);
  if (!mWizardEntity) return;  // a callback of the unit may have ended the actor
  // Runs before the Dead test, so that a dead actor's clip still counts down to onActionComplete,
  // which announces the death.
  updateAnimation();
  if (!mWizardEntity || Dead()) return;
  if (IsLead()) {
    if (stateWizard == 2)
      onJoyMove();
    else if (stateWizard == 1)
      useSkill();
    return;
  }
  // An enemy chases the target it was given; a dead or destroyed one is chased no longer.
  if (!Targetable(targetWizardActor)) return;
  engine::Transform* self = Body();
  engine::Transform* target = targetWizardActor->Body();
  if (!self) return;
  // On arrival the first frame only stops, as useSkill refuses while yesMove is set; the strike
  // can begin on the next. A target that gets beyond reach mid-strike calls off the blow: moving
  // sets state 2, and onActionBoom requires 3.
  if (glm::length(target->position() - self->position()) > kChaseStop)
    moveToTransform(target);
  else if (yesMove)
    moveStop();
  else
    useSkill();
}

bool WizardActor::useSkill() {
  if (!mWizardEntity || stateWizard == 0 || stateWizard == 3 || stateWizard == 5 || yesMove) return false;
  Entity::WizardSkillEntity* skill = mWizardEntity->GetLastSkillCanUseNow();
  if (!skill) return false;
  // Targets are looked for before the skill is used, so a skill that would hit nobody is not
  // spent.
  std::vector<WizardActor*> targets = getActorInAttackRange(skill);
  if (targets.empty()) return false;
  nowWizardSkill = skill;
  stateWizard = 3;
  skill->UseSkill();
  engine::Transform* self = Body();
  engine::Transform* first = targets.front()->Body();
  if (self && first && first != self) {
    const engine::Vector3 to = first->position();
    // Aims at the target's x and z but at its own height, so the body turns without tilting. At
    // almost no distance there is no direction to face.
    if (glm::length(to - self->position()) > 1e-4f) self->LookAt({to.x, self->position().y, to.z});
  }
  playAction("attack1");
  return true;
}

std::vector<WizardActor*> WizardActor::getActorInAttackRange(const Entity::WizardSkillEntity* skill) {
  std::vector<WizardActor*> out;
  engine::Transform* self = Body();
  // An empty target list ends here for each skill type, even 7, which would hit only the actor
  // itself.
  if (!skill || !targetList || targetList->empty() || !self) return out;
  const std::vector<int>& p = skill->typeSkillProp;
  auto each = [&](auto&& inside) {
    for (const auto& a : *targetList) {
      WizardActor* t = a.get();
      // The find keeps an actor that is listed twice from being hit twice.
      if (!Targetable(t) || std::find(out.begin(), out.end(), t) != out.end()) continue;
      if (inside(t->Body())) out.push_back(t);
    }
  };
  switch (skill->typeSkill) {
    case 1:
      // Takes the first valid target in list order, with no distance test.
      for (const auto& a : *targetList)
        if (Targetable(a.get())) {
          out.push_back(a.get());
          break;
        }
      break;
    case 2:
      // Too few properties leave the result empty, so useSkill gives up. {300, 150} passes 1.5 and
      // then 3.0.
      if (p.size() >= 2)
        each([&](engine::Transform* b) { return Utility::YesInRect(self, Hundredths(p[1]), Hundredths(p[0]), b); });
      break;
    case 3:
    case 4:
      if (!p.empty()) each([&](engine::Transform* b) { return Utility::YesInCircle(self, Hundredths(p[0]), b); });
      break;
    case 5:
    case 6:
      if (p.size() >= 2)
        each([&](engine::Transform* b) {
          // Only p[0] is in hundredths here: {400, 60} passes 60 and 4.0.
          return Utility::YesInFan(self, static_cast<float>(p[1]), Hundredths(p[0]), b);
        });
      break;
    case 7:
      out.push_back(this);
      break;
    default:
      break;
  }
  return out;
}

void WizardActor::onActionBoomDue() { onActionBoom(Framework::Manager::EventBase("onActionBoom")); }
void WizardActor::onActionCompleteDue() { onActionComplete(Framework::Manager::EventBase("onActionComplete")); }

void WizardActor::onActionBoom(const Framework::Manager::EventBase&) {
  if (stateWizard != 3 || !nowWizardSkill || !mWizardEntity) return;
  // Read before the hits, because a death they cause can clear nowWizardSkill. The area is
  // searched anew below, so whoever has left since useSkill is spared and whoever has entered is
  // hit.
  const Framework::DataConfig::CsvSkill* row = nowWizardSkill->mCsvSkill;
  // The hits may end actors (deaths run their callbacks); keep this one's unit while striking.
  std::shared_ptr<Entity::WizardEntity> self = mWizardEntity;
  for (WizardActor* target : getActorInAttackRange(nowWizardSkill))
    if (target->mWizardEntity) target->mWizardEntity->BeAttack(self.get(), row);
}

void WizardActor::onActionComplete(const Framework::Manager::EventBase&) {
  if (!mWizardEntity) return;
  if (stateWizard == 5) {
    if (auto* bus = Framework::Manager::EventManager::Instance())
      bus->DispatchEvent(Framework::Events::Wizard_Dead, std::to_string(mWizardEntity->WizardEntityId));
  } else if (stateWizard == 3) {
    stateWizard = 1;
    nowWizardSkill = nullptr;
    // This also changes the remembered action name; otherwise playAction would ignore the next
    // "attack1" as a repeat.
    playAction("idle");
  }
}

void WizardActor::onCdOverFormSkill(Entity::WizardSkillEntity&) { useSkill(); }

void WizardActor::onWizardEntityDead() {
  // Leaving state 3 cancels a pending blow; the end of the "dead" clip then reaches the state 5
  // branch of onActionComplete.
  stateWizard = 5;
  nowWizardSkill = nullptr;
  playAction("dead");
}

void WizardActor::destroyWizardActor() {
  stateWizard = 0;
  targetList = nullptr;
  targetWizardActor = nullptr;
  nowWizardSkill = nullptr;
  if (mWizardEntity) {
    // The unit may live on elsewhere, so it must not keep calling a torn-down actor.
    mWizardEntity->OnCdOverFormSkill = nullptr;
    mWizardEntity->OnWizardDead = nullptr;
  }
  destroyWizardAnimation();
}

}  // namespace Game::Scripts::Wizard
