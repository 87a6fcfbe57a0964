#include "actors/Bullet/Bullet.h"

#include "actors/Tags/VFXTags.h"
#include "engine/core/Transform.h"

namespace Game::Scripts::Game::Bullet {

void Bullet::SetStartPosition(const engine::Vector3& position) { gameObject()->transform()->SetPosition(position); }
void Bullet::SetTarget(engine::GameObject* target) {
  Target = target;
  if (target) targetPosition = target->transform()->position();
}
void Bullet::SetObject(engine::GameObject*) {}
void Bullet::Complete() {
  AttackBoom();
  if (auto action = std::move(OnComplete)) action(SkillEntity, this);
  OnComplete = nullptr;
}
void Bullet::OnThisComplete() {}
std::vector<engine::Vector3> Bullet::GetPath(float, int) const { return {}; }

namespace Enemy {
void EnemySingleTrackBullet::Run(float) {}
void EnemySingleLineBullet::Run(float) {}
void EnemyScopePointBullet::Run() {}
void EnemySingleLineAroundBullet::Run() {}
}  // namespace Enemy

namespace Lead {
void LeadSingleTrackBullet::Run(float) {}
void LeadSingleLineBullet::Run(float) {}
void LeadSingleLineAroundBullet::Run() {}
void LeadScopePointBullet::Run() {}
}  // namespace Lead

}  // namespace Game::Scripts::Game::Bullet
