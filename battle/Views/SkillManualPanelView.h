#pragma once
// The manual-skill panel ("SkillManualPanelView", Root layer): one button per school skill the
// lead's unit carries. A press casts through "OnActiveUseSkill" and holds every button until
// "OnActiveUseSkillComplete".
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

namespace engine {
class FieldTable;
}
namespace Game::Scripts::Game::EventArgs {
class ActiveUseSkillCompleteEventArgs;
}
namespace Game::Scripts::Entity {
class WizardSkillEntity;
}
class SkillCountDownIcon;

class SkillManualPanelView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"SkillManualPanelView", "game", Framework::Manager::UIRootLayer::Root};

  std::vector<engine::Ref<SkillCountDownIcon>> skillIconList;

  // Button i shows slot i of the current school with the unit's skill made from that slot's
  // row. A slot the unit does not carry (locked, or a school without slots) hides its button,
  // as do buttons beyond the school's slots.
  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void OnClickReturn(const std::shared_ptr<Game::Scripts::Entity::WizardSkillEntity>& skill);
  void OnActiveUseSkillComplete(const Game::Scripts::Game::EventArgs::ActiveUseSkillCompleteEventArgs& e);
  // The buttons showing a skill.
  int ShownCount() const;

  static const engine::FieldTable& Schema();

 private:
  bool shown_ = false;
};
