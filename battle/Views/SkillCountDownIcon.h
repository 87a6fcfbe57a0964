#pragma once
// One button of the manual-skill panel: the skill's icon, its cooldown as a fill and whole
// seconds, and a mask while the skill is cast or cooling down.
#include <functional>
#include <memory>

#include "data/Entity/SkillInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class FieldTable;
}
namespace Game::Scripts::Entity {
class WizardEntity;
class WizardSkillEntity;
}  // namespace Game::Scripts::Entity

class SkillCountDownIcon : public engine::Component {
 public:
  using SkillRef = std::shared_ptr<Game::Scripts::Entity::WizardSkillEntity>;

  // The unit's skill made from a school slot's row (the last such); null when the unit lacks it,
  // as a new player does for the school's later slots.
  static SkillRef SkillOfSlot(const Game::Scripts::Entity::WizardEntity& unit,
                              const Game::Scripts::Entity::SkillInfo& slot);

  engine::Ref<engine::Image> m_skillIconImg;
  engine::Ref<engine::Image> m_percentImg;
  engine::Ref<engine::Image> m_maskImg;
  engine::Ref<engine::Text> m_skillName;
  engine::Ref<engine::Button> m_skillBtn;

  // Called with the button's skill when a press may cast it (set by the panel).
  std::function<void(const SkillRef&)> ClickReturn;

  // The icon is the sprite "hand" + the slot's icon name, or the slot's own icon when the atlases
  // have no hand-sized one; the seconds are emptied, the fill is 0, the mask hidden, not busy.
  void ShowSkill(const Game::Scripts::Entity::SkillInfo& skillInfo, SkillRef skillEntity);
  // Joins / leaves the lead unit's cooldown ticks.
  void SubscribeEvents();
  void UnSubscribeEvents();
  // A tick of the lead's cooldowns; only the button's own skill (by name) is drawn.
  void OnCdUpdaterFormSkill(float left, float total, const Game::Scripts::Entity::WizardSkillEntity& skill);
  // The button's press: refused (logged) while the skill cools down or a cast runs.
  void AutoPlaySkill();
  const SkillRef& GetSkillEntity() const { return _skillEntity; }
  void SetBusySkill() { _busy = true; }
  void SetSkillComplete() { _busy = false; }
  bool IsBusy() const { return _busy; }
  bool IsSubscribed() const { return feedToken_ != 0; }
  const Game::Scripts::Entity::SkillInfo& GetSkillInfo() const { return _skillInfo; }

  static const engine::FieldTable& Schema();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Game::Scripts::Entity::SkillInfo _skillInfo;
  SkillRef _skillEntity;
  bool _busy = false;
  int feedToken_ = 0;
  engine::UiConnection click_;
};
