#pragma once
// The character's attribute pop-up ("PlayerPropertyView"): the eight base attributes (attack and
// resistance by element) and the twelve additional ones, maximum life among them, from the lead's
// fight unit, rebuilt at every showing from two pools of rows.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Views/BaseView.h"

class PlayerPropertyView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"PlayerPropertyView", "main", Framework::Manager::UIRootLayer::Load};

  engine::Ref<engine::GameObject> m_defaultPoolTransform;  // where the base rows stand
  engine::Ref<engine::GameObject> m_AddPoolTransform;      // where the additional rows stand
  engine::Ref<engine::GameObject> m_defaultItem;           // the hidden row templates
  engine::Ref<engine::GameObject> m_addItem;
  engine::Ref<engine::Button> m_closeBtn;

  void Init() override;
  void InitProperty();
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void OnClickClose();

  void Awake() override;
  void OnDestroy() override;

  static const engine::FieldTable& Schema();

 private:
  engine::Ref<Framework::Pool::ObjectPool> m_defaultPool;
  engine::Ref<Framework::Pool::ObjectPool> m_AddPool;
  engine::UiConnection closeConnection_;
};
