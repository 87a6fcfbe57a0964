#pragma once
// The prototype map of a tower row: on "EnterMapByTower" it places the map model, the lead (a copy
// of the player's fight unit) at the map's "Lead", the tower's enemies one every 0.2 s at its
// "EnemyPoint"s, HP bars and damage numbers from pools, and keeps an orbiting camera rig over the
// lead. The lead walks by the battle's joystick view "MoveJoyView", which the controller opens.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "framework/Pool/SceneObjectPool.h"
#include "prototype/Wizard/WizardActor.h"

namespace Framework::DataConfig {
struct CsvTower;
}
namespace Game::Scripts::Game::EventArgs {
class GameJoystickReadyEventArgs;
class HurtEventArgs;
class LiveSliderChangedValueEventArgs;
}  // namespace Game::Scripts::Game::EventArgs
namespace Game::Scripts::Game::UIViews::HurtText {
class UIHurtTextView;
}
namespace engine {
class FieldTable;
}

namespace Game::Scripts::Wizard {

class WizardHpBar;

class MapController : public engine::Component {
 public:
  static constexpr const char* kMapModel = "assets/maps/10001/10001";
  static constexpr float kSpawnSeconds = 0.2f;

  engine::Ref<engine::GameObject> parent2DGo;
  engine::Ref<engine::GameObject> mainCamera;
  engine::AssetRef<engine::TemplateAsset> preHpBar;
  engine::AssetRef<engine::TemplateAsset> preHurtTxt;
  std::unique_ptr<Framework::Pool::SceneObjectPool> poolHpBar;
  std::unique_ptr<Framework::Pool::SceneObjectPool> poolHurtTxt;
  engine::Ref<engine::GameObject> mainTerrain;
  const Framework::DataConfig::CsvTower* towerNow = nullptr;
  std::shared_ptr<WizardActor> mainPlayer;
  engine::Ref<engine::GameObject> mainPlayerGo;
  WizardActor::ActorList wizardMainList;
  WizardActor::ActorList wizardEnemyList;
  std::deque<std::shared_ptr<Entity::WizardEntity>> queueEnemyLoadList;
  std::deque<engine::Vector3> vec3EnemyList;
  float queueTime = 0;
  float distance = 6;
  float rot = 4.712389f;
  float roll = 0.87266463f;

  static const engine::FieldTable& Schema();
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void onEnterMapByTowerId(int towerId);
  WizardActor* getWizardActor(const std::string& entityId) const;
  void createHpBar(const std::shared_ptr<WizardActor>& actor);
  void onHurtActionComplete(Game::UIViews::HurtText::UIHurtTextView* view);
  void clearMap();
  // Where the rig stands for a lead at `lead`.
  engine::Vector3 CameraPlace(engine::Vector3 lead) const;

 private:
  void onJoystickReady(const Game::EventArgs::GameJoystickReadyEventArgs& e);
  void onWizardHurt(const Game::EventArgs::HurtEventArgs& e);
  void onWizardDead(const std::string& entityId);
  void onHpBarOver(const Game::EventArgs::LiveSliderChangedValueEventArgs& e);
  void createTerrain(int towerId);
  void createMainActor();
  void createEnemy();
  void spawnNext();
  void bindJoystick();

  engine::Ref<engine::Component> joystick_;  // the joystick view last announced
  std::vector<engine::Ref<engine::GameObject>> bars_;     // bars handed out
  std::vector<engine::Ref<engine::GameObject>> numbers_;  // damage numbers in flight
  bool listening_ = false;
  bool numberLeft_ = false;
};

}  // namespace Game::Scripts::Wizard
