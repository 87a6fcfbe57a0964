#pragma once
// The floating HP bar over a prototype actor: the lead's or the enemy's variant, the fill and
// "HpNow/hpTop", kept over the model's "HPMask". When its actor is destroyed the bar hands itself
// back ("OnLiveSliderChangedValue" with itself as the bar) and forgets the actor.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldTable;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Game::Scripts::Wizard {

class WizardActor;

class WizardHpBar : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Lead;
  engine::Ref<engine::GameObject> Enemy;
  engine::Ref<engine::Image> LeadBarImage;
  engine::Ref<engine::Image> EnemyBarImage;
  engine::Ref<engine::Text> Hp_Text;
  std::shared_ptr<WizardActor> mWizardActor;

  static const engine::FieldTable& Schema();
  void initByWizardActor(std::shared_ptr<WizardActor> actor);
  void Update() override;
  void destroy() { mWizardActor.reset(); }
  void OnDestroy() override { mWizardActor.reset(); }

 private:
  std::string text_;  // reused every frame
};

}  // namespace Game::Scripts::Wizard
