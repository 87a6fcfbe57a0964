#pragma once
// The quest pop-up ("QuestView"): daily quests and achievements in two tabs, each quest's
// progress against its goal, claims one at a time or all at once, credited at once and shown by
// the currency fly-in.
#include "data/Entity/QuestInfo.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "framework/Views/BaseView.h"
#include "framework/Widgets/UIVertical.h"
#include "screens/Views/SystemTestInfo.h"
#include "screens/Views/ViewKeys.h"

namespace Game::Scripts::Economy {

class QuestView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key = ::Game::Scripts::Game::UIViews::Keys::QuestView;

  engine::Ref<engine::Toggle> m_questToggle;
  engine::Ref<engine::Toggle> m_achievement;
  engine::Ref<engine::Image> redTip_daily;
  engine::Ref<engine::Image> redTip_ach;
  engine::Ref<engine::Button> m_closeBtn;
  engine::Ref<engine::Button> m_getAllBtn;
  engine::Ref<engine::GameObject> m_noneInfo;
  engine::Ref<UIVertical> _uiVertical;
  engine::Ref<engine::Button> m_systemBtn;
  engine::Ref<SystemTestInfo> m_systemInfo;  // the device information panel
  engine::Ref<engine::ScrollRect> m_scrollRect;

  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override;
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void OnToggle(bool isOn);
  void InitQuest();
  void OnClickGetAll();
  void OnClickClose();
  void OnShowSystem();
  // Whether any quest of the list is claimable, refreshing each until one is found.
  static bool RedTip(std::vector<Entity::QuestInfo>& quests);
  void RedTip_daily();
  void RedTip_ach();

  Entity::QuestType type() const { return m_type; }
  // The quests the open tab shows, in order.
  const std::vector<Entity::QuestInfo*>& rows() const { return rows_; }
  bool getAllEnabled() const;

  static const engine::FieldTable& Schema();

 private:
  void SetLabelColours(bool daily);

  bool shown_ = false;
  bool _isInit = false;
  Entity::QuestType m_type = Entity::QuestType::Daily;
  std::vector<Entity::QuestInfo*> rows_;
  engine::UiConnection daily_, ach_, close_, getAll_, system_;
};

}  // namespace Game::Scripts::Economy
