#pragma once
// One manual-skill button of the battle screens: the skill's icon, its cooldown as a fill and in
// seconds, and a busy mask. The buttons follow the cooldown ticks of the lead's battle unit, which
// offers one callback: SkillCooldownRelay fans it out to every button that joined.
#include <functional>
#include <memory>
#include <vector>

#include "data/Entity/SkillInfo.h"
#include "data/Entity/WizardEntity.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Engine;
class FieldTable;
}  // namespace engine

namespace Game::Scripts::Game::UIViews {

class SkillCountDownIcon : public engine::Component {
 public:
  using SkillRef = std::shared_ptr<Entity::WizardSkillEntity>;

  engine::Ref<engine::Image> m_skillIconImg;  // the icon
  engine::Ref<engine::Image> m_percentImg;    // the cooldown fill
  engine::Ref<engine::Image> m_maskImg;       // the busy mask
  engine::Ref<engine::Text> m_skillName;      // seconds left
  engine::Ref<engine::Button> m_skillBtn;
  Entity::SkillInfo _skillInfo;
  SkillRef _skillEntity;
  bool _busy = false;
  std::function<void(const SkillRef&)> ClickReturn;  // set by the panel that holds the button

  void Start() override;
  void OnDestroy() override;

  void ShowSkill(const Entity::SkillInfo& skillInfo, SkillRef skillEntity);
  // Join or leave the cooldown ticks of the lead's battle unit.
  void SubscribeEvents();
  void UnSubscribeEvents();
  void OnCdUpdaterFormSkill(float left, float total, const Entity::WizardSkillEntity& skill);
  void AutoPlaySkill();
  const SkillRef& GetSkillEntity() const { return _skillEntity; }
  void SetBusySkill() { _busy = true; }
  void SetSkillComplete() { _busy = false; }

  static const engine::FieldTable& Schema();

 private:
  engine::UiScopedConnection click_;
};

// The lead unit's cooldown callback shared by the buttons, one per engine. The unit keeps whatever
// callback it had before the first button joined and still tells it.
class SkillCooldownRelay {
 public:
  static SkillCooldownRelay& Of(engine::Engine& engine);

  void Join(Entity::WizardEntity& unit, SkillCountDownIcon* icon);
  void Leave(SkillCountDownIcon* icon);
  size_t Joined() const;

  SkillCooldownRelay();
  SkillCooldownRelay(const SkillCooldownRelay&) = delete;
  SkillCooldownRelay& operator=(const SkillCooldownRelay&) = delete;

 private:
  struct State {
    std::vector<engine::Ref<SkillCountDownIcon>> icons;
    std::function<void(float, float, Entity::WizardSkillEntity&)> chained;
  };
  struct Call {
    std::weak_ptr<State> state;
    void operator()(float left, float total, Entity::WizardSkillEntity& skill) const;
  };
  std::shared_ptr<State> state_;
};

}  // namespace Game::Scripts::Game::UIViews
