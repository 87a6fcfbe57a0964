#pragma once
// The body layer of the prototype's actor: the unit's statistics and the placed copy of its model.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "prototype/Wizard/MonoHDEventDispenser.h"

namespace Game::Scripts::Entity {
class WizardEntity;
}

namespace Game::Scripts::Wizard {

class WizardBody : public ::Manager::MonoHDEventDispenser {
 public:
  static constexpr const char* kBodyLoadComplete = "Wizard_BodyLoadComplete";

  engine::Ref<engine::GameObject> mWizardBodyGo;
  std::shared_ptr<Entity::WizardEntity> mWizardEntity;  // empty once the actor is destroyed
  engine::Ref<engine::GameObject> mHPMask;

  void initWizardBody(std::shared_ptr<Entity::WizardEntity> entity, engine::Vector3 point) {
    loadWizardBody(std::move(entity), point);
  }
  void destroyWizardBody();
  static std::string getResModelPathIsPlayer(const std::string& name) { return "assets/game/prefab/" + name + "/" + name; }
  static std::string getResModelPathIsEnemy(const std::string& name) { return "assets/game/prefab/" + name + "/" + name; }

  std::string ToString() const override { return "WizardBody"; }

 protected:
  void loadWizardBody(std::shared_ptr<Entity::WizardEntity> entity, engine::Vector3 point);
};

}  // namespace Game::Scripts::Wizard
