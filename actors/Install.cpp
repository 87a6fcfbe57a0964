/*
 * Ties component names to C++ types in the engine's registry, so that a template naming a
 * component gets the matching class. The same pass queues the battle launcher as a start-up step
 * and installs the scene marker routes. Nothing is built for a fight here: the registrations only
 * describe what can be made, and the launcher waits for its stage.
 */
#include "actors/Install.h"

#include "actors/Bullet/Bullet.h"
#include "actors/Enemy/EnemyBaseController.h"
#include "actors/Lead/LeadBaseController.h"
#include "actors/Manager/GameAppLauncher.h"
#include "actors/Manager/SceneMarkerRoutes.h"
#include "actors/Joystick/LeadJoystickView.h"
#include "actors/Pools/BattleHudViews.h"
#include "actors/Tags/AnimationKeyFrameTag.h"
#include "actors/Tags/HitTags.h"
#include "actors/Tags/VFXTags.h"
#include "engine/template/Template.h"
#include "framework/Common/StartupSequence.h"

namespace Game::Scripts::Game {

// Everything registered goes to the registry of the engine passed in, so a second engine needs its
// own call before its templates can use these names.
void InstallActors(engine::Engine& engine) {
  auto& registry = engine::ComponentRegistry::Of(engine);
  // The string is the key and the type is what it yields. Renaming the class is harmless while the
  // string stays, but changing the string breaks the templates that use it.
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
  // Names are flat: the namespaces of the views, tags and bullets do not enter the key, so each
  // string has to be unique across the whole registry.
  registry.Register<UIViews::HpBar::UIHpBarView>("UIHpBarView");
  registry.Register<UIViews::HurtText::UIHurtTextView>("UIHurtTextView");
  // Bullets: effect templates may carry them.
  {
    namespace E = Bullet::Enemy;
    namespace L = Bullet::Lead;
    // The Enemy and Lead prefixes keep the two bullet families apart, as in EnemyLineBullet and
    // LeadLineBullet.
    registry.Register<E::EnemySingleTrackBullet>("EnemySingleTrackBullet");
    registry.Register<E::EnemySingleLineBullet>("EnemySingleLineBullet");
    registry.Register<E::EnemyScopePointBullet>("EnemyScopePointBullet");
    registry.Register<E::EnemySingleLineAroundBullet>("EnemySingleLineAroundBullet");
    registry.Register<E::EnemyAroundBullet>("EnemyAroundBullet");
    registry.Register<E::EnemyLineBullet>("EnemyLineBullet");
    registry.Register<E::EnemySingleBullet>("EnemySingleBullet");
    registry.Register<L::LeadSingleTrackBullet>("LeadSingleTrackBullet");
    registry.Register<L::LeadSingleLineBullet>("LeadSingleLineBullet");
    registry.Register<L::LeadSingleLineAroundBullet>("LeadSingleLineAroundBullet");
    registry.Register<L::LeadScopePointBullet>("LeadScopePointBullet");
    registry.Register<L::LeadAroundBullet>("LeadAroundBullet");
    registry.Register<L::LeadLineBullet>("LeadLineBullet");
    registry.Register<L::LeadSingleBullet>("LeadSingleBullet");
  }
  // Enemy waves.
  registry.Register<Enemy::EnemyBaseController>("EnemyBaseController");
  // The lead.
  registry.Register<Lead::LeadBaseController>("LeadBaseController");

  // The battle launcher, first of the lobby start-up: made only now, so start-up's own
  // "OnGameAssetLoadComplete" (delivered before) never starts a battle load.
  Framework::Common::StartupSequence::Of(engine).Add(Framework::Common::StartupStage::LobbyStart, "battle launcher",
                                                     {.before = {"tutorial finished by goals"}}, [] {
    // The launcher is looked up when the stage runs, not while installing. The lambda captures
    // nothing, so it can safely outlive this call, and a null instance skips the step.
    if (auto* launcher = Manager::GameAppLauncher::Instance()) launcher->Init();
  });
  // Drops and map markers: the guarded point's life bar from the battle's pool.
  Manager::InstallSceneMarkerRoutes(engine);
  // The battle joystick, bindable by the lead (replaces the battle library's plain view).
  registry.Register<UIViews::Joystick::LeadJoystickView>("GameJoystickView");
}

}  // namespace Game::Scripts::Game
