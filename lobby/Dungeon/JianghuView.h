#pragma once
// The dungeon hub (tab 3, "Main_JianghuView"): one card per dungeon line with its picture, the
// entries left today and, while the line is closed, a lock overlay with its unlock hint; a tap on
// an open card opens the line's panel in the page (the tower's floors for the tower, the floor
// picker for the others). A last card answers that more is coming.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"
#include "screens/Events.h"

namespace Framework::Pool {
class ObjectPool;
}
namespace Game::Scripts::Entity {
class EctypeWarInfoEntity;
}

namespace Game::Scripts::Game::UIViews {

class TowerView;
class ZhenMoDialogeView;

// One line's card.
class JiangHuItem : public engine::Component {
 public:
  static constexpr const char* kComingSoonText = "正在玩命开放中，敬请期待";
  static constexpr const char* kLockedText = "当前副本未解锁";
  static constexpr float kGrowSeconds = 0.2f;

  engine::Ref<engine::Button> m_clickBtn;
  engine::Ref<engine::Button> m_BtnNo;  // the lock overlay; its child "di/Text" holds the hint
  engine::Ref<engine::Image> m_bgImg;
  engine::Ref<engine::Image> m_titleImg;
  engine::Ref<engine::Text> m_canUseTxt;

  void InitItem(Entity::EctypeWarInfoEntity* line, float delayTime);
  void onClickEnter();
  void OnBtnNo();

  // The line shown; null for a line without floors, whose card opens nothing.
  Entity::EctypeWarInfoEntity* line() const { return _mEctypeWarInfoEntity; }
  bool locked() const;
  // "角色等级需要　30级　才能进入".
  static std::string LevelTip(int level);

  void Awake() override;
  void OnDestroy() override;
  static const engine::FieldTable& Schema();

 private:
  engine::GameObject* ItemRoot();
  Entity::EctypeWarInfoEntity* _mEctypeWarInfoEntity = nullptr;
  engine::Ref<engine::GameObject> _rtf;
  engine::UiConnection enter_;
  engine::UiConnection lockedTap_;
};

class JianghuView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"Main_JianghuView", "main", Framework::Manager::UIRootLayer::Content};
  static constexpr const char* kMoreText = "正在玩命开发中，敬请期待";
  static constexpr float kFirstDelay = 0.15f;
  static constexpr float kDelayStep = 0.05f;

  engine::Ref<Framework::Pool::ObjectPool> m_objectPool;
  engine::Ref<engine::GameObject> m_poolTransform;
  engine::Ref<TowerView> m_towerView;
  engine::Ref<ZhenMoDialogeView> m_zhenmoView;
  engine::Ref<engine::Button> m_moreBtn;

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void onClickItem(const JiangHuLineEventArgs& e);
  void onClickMore();

  static const engine::FieldTable& Schema();

 private:
  bool shown_ = false;
  engine::Ref<engine::GameObject> _rtf;
  engine::UiConnection more_;
};

}  // namespace Game::Scripts::Game::UIViews
