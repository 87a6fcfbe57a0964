#pragma once
// The "KillAllEffect" banner (Game layer): after a level's last kill its background and picture
// slide in with an elastic ease and out again, and the view closes itself about 1.2 s of game
// time after it is shown. It is kept and reused at the next level's last kill.
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

namespace engine {
class FieldTable;
}

namespace Game::Scripts::Game::UIViews {

class KillAllEffectView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"KillAllEffect", "game", Framework::Manager::UIRootLayer::Game};
  static constexpr const char* kEffectName = "fx_13_UI_killAll";

  engine::Ref<engine::GameObject> m_skillBg;  // the banner background
  engine::Ref<engine::Image> m_skillIcon;     // the banner picture
  engine::Tween _Tweener1;
  engine::Tween _Tweener2;
  engine::Ref<engine::GameObject> _effect;    // the banner effect, made once

  void Init() override;
  void PlayerEffect();
  void UnSubscribeEvents() override;

  static const engine::FieldTable& Schema();

 private:
  std::shared_ptr<engine::TemplateAsset> effectAsset_;
  bool effectMissing_ = false;  // logged once
};

}  // namespace Game::Scripts::Game::UIViews
