#pragma once
// The school choice before a level ("ChangeSkillView", Load layer): four school buttons, the
// school the level recommends marked, and at the first tutorial step a hint on melee. The first
// choice switches the lead's school (kept after the battle), plays "fx_xuanliupai" on the button,
// and half a second later closes the view and starts the level of PlayerEntity::leveId, whatever
// the stamina balance. The talisman school is not offered yet. Nothing in the lobby opens it; it
// opens by name.
#include "data/Entity/LeadSkillType.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

namespace engine {
class FieldTable;
}
namespace Game::Scripts::Game::Tags {
class VFXTag;
}

class ChangeSkillView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"ChangeSkillView", "main", Framework::Manager::UIRootLayer::Load};
  static constexpr const char* kEffect = "fx_xuanliupai";
  static constexpr float kStartDelay = 0.5f;
  static constexpr float kAlphaHitThreshold = 0.5f;
  static constexpr float kChosenScale = 1.2f;
  static constexpr const char* kNotOpenTip = "暂未开放，敬请期待";
  static constexpr const char* kHintText = "系统根据关卡特点推荐合适的流派，当然你也可以选择另一个流派。";

  engine::Ref<engine::Button> JinZhan;
  engine::Ref<engine::Button> FuZhou;
  engine::Ref<engine::Button> YaoNu;
  engine::Ref<engine::Button> FeiJian;
  engine::Ref<engine::GameObject> tuijian_jz;
  engine::Ref<engine::GameObject> tuijian_fz;
  engine::Ref<engine::GameObject> tuijian_yn;
  engine::Ref<engine::GameObject> tuijian_fj;

  bool CanStartGame = true;  // cleared by the first choice, set again at each show
  int roleSelection = 0;     // the level's recommended school; kept between shows

  void Init() override { CanStartGame = true; }
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override;
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  // Resets the buttons and marks the recommended school.
  void StartShow();
  void OnJinZhan();
  void OnFuZhou();
  void OnYaoNu();
  void OnFeiJian();
  // Closes the view and starts the level, half a second after the choice.
  engine::Routine GoGame();
  void DestroyTx(const std::string& path, ::Game::Scripts::Game::Tags::VFXTag* tag);

  static const engine::FieldTable& Schema();

 private:
  void Choose(::Game::Scripts::Entity::LeadSkillType school, engine::Button* button);
  void PlayEffect(engine::Button* button);

  bool shown_ = false;
  engine::UiConnection jinZhan_, fuZhou_, yaoNu_, feiJian_;
};
