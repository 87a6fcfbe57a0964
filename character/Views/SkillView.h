#pragma once
// The skill page ("Main_SkillView", tab 0 of the bottom bar): the four skills of the lead's
// current school as pooled rows, the school label and the buttons to the school switch, the double
// income, the seclusion and the qi gathering, and how long the doubled output still lasts.
#include "character/Views/SkillDialogeView.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Views/BaseView.h"
#include "screens/Views/ViewKeys.h"

class SkillView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key = Game::Scripts::Game::UIViews::Keys::Main_SkillView;
  static constexpr float kFirstRowDelay = 0.2f;
  static constexpr float kRowDelayStep = 0.05f;

  engine::Ref<engine::GameObject> bg;
  engine::Ref<engine::GameObject> kuangkuang;
  engine::Ref<engine::Text> m_currentLeadTxt;
  engine::Ref<engine::Button> m_changeLeadBtn;
  engine::Ref<engine::Button> m_shouyiBtn;
  engine::Ref<engine::Button> m_dazuoBtn;
  engine::Ref<engine::Button> m_taoxiBtn;
  engine::Ref<Framework::Pool::ObjectPool> m_objPool;
  engine::Ref<engine::GameObject> m_poolTransform;
  engine::Ref<SkillDialogeView> mSkillDialoge;
  engine::Ref<engine::Text> m_timeTxt;

  static constexpr const char* m_leadSkillTyps[5] = {"当前近战", "当前近战", "当前符咒", "当前妖奴", "当前飞剑"};

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }
  void Update() override;

  void InitInfo();
  void OnClickTiaoXi();
  void OnClickShouYi();
  void OnClickDaZuo();
  void OnClickChangeLead();

  engine::GameObject* firstShowingEffect() const { return effect_.get(); }

  static const engine::FieldTable& Schema();

 private:
  bool shown_ = false;
  bool isTx = true;
  engine::Ref<engine::GameObject> effect_;
  std::vector<engine::UiConnection> clicks_;
};
