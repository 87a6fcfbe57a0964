#include "actors/Install.h"

#include "actors/Joystick/LeadJoystickView.h"
#include "actors/Pools/BattleHudViews.h"
#include "actors/Tags/AnimationKeyFrameTag.h"
#include "actors/Tags/HitTags.h"
#include "actors/Tags/VFXTags.h"
#include "engine/template/Template.h"

namespace Game::Scripts::Game {

void InstallActors(engine::Engine& engine) {
  auto& registry = engine::ComponentRegistry::Of(engine);
  registry.Register<Tags::AnimationKeyFrameTag>("AnimationKeyFrameTag");
  registry.Register<Tags::DissolveModelTag>("DissolveModelTag");
  registry.Register<Tags::EnemyHitTag>("EnemyHitTag");
  registry.Register<Tags::EnemyHitBackTag>("EnemyHitBackTag");
  registry.Register<Tags::EnemyHitSuckingTag>("EnemyHitSuckingTag");
  registry.Register<Tags::EnemyHitBlowUpAndBackTag>("EnemyHitBlowUpAndBackTag");
  registry.Register<Tags::EnemyHitFlyUpTag>("EnemyHitFlyUpTag");
  registry.Register<Tags::EnemyWeaponTag>("EnemyWeaponTag");
  registry.Register<Tags::SelfVFXTag>("SelfVFXTag");
  registry.Register<Tags::ActionVFXTag>("ActionVFXTag");
  registry.Register<Tags::HitVFXTag>("HitVFXTag");
  registry.Register<Tags::BuffVFXTag>("BuffVFXTag");
  registry.Register<UIViews::HpBar::UIHpBarView>("UIHpBarView");
  registry.Register<UIViews::HurtText::UIHurtTextView>("UIHurtTextView");
  // The battle joystick, bindable by the lead (replaces the battle library's plain view).
  registry.Register<UIViews::Joystick::LeadJoystickView>("GameJoystickView");
}

}  // namespace Game::Scripts::Game
