#pragma once
// The big-skill banner ("SkillPlayEffect", Game layer): slides in with the icon of the lead's last
// big skill, slides out and closes itself with disposal, 1.0 s of game time per showing.
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

namespace engine {
class Engine;
class FieldTable;
}  // namespace engine
namespace Game::Scripts::Game::EventArgs {
class AttackReleaseBigSkillEventArgs;
}

namespace Game::Scripts::Game::UIViews {

// The payload of the lead's last "OnAttackReleaseBigSkill", kept for the banner (which is made
// only when first shown, after the skill that calls it).
class LastBigSkill : public Framework::Common::ListenerOwner {
 public:
  using Args = Game::EventArgs::AttackReleaseBigSkillEventArgs;
  static LastBigSkill& Of(engine::Engine& engine);
  // Starts listening on the bus; a second call changes nothing.
  void Listen();
  void OnAttackReleaseBigSkill(const Args& e);
  const std::shared_ptr<const Args>& Get() const { return last_; }
  void Set(std::shared_ptr<const Args> args) { last_ = std::move(args); }

 private:
  bool listening_ = false;
  std::shared_ptr<const Args> last_;
};

}  // namespace Game::Scripts::Game::UIViews

class SkillPlayEffectView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"SkillPlayEffect", "game", Framework::Manager::UIRootLayer::Game};

  engine::Ref<engine::GameObject> m_skillBg;
  engine::Ref<engine::Image> m_skillIcon;

  void Init() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  static const engine::FieldTable& Schema();

 private:
  engine::Tween _Tweener1;
  engine::Tween _Tweener2;
  bool shown_ = false;
};
