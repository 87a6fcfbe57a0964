#pragma once
// The battle's pause screen ("GamePauseView", module "game", Load layer): the rewards picked up so
// far in the level, the level's place in its chapter stage, and close, continue (both resume the
// battle) and return (asks whether to leave, keeping the picked-up currencies). One button acts
// per showing: its close is only queued, so a second press before it lands does nothing.
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/ConfirmLatch.h"
#include "lobby/Items/DropItemInfo.h"

namespace Framework::Pool {
class ObjectPool;
}

class GamePauseView : public BaseView {
 public:
  static constexpr const char* kViewName = "GamePauseView";

  engine::Ref<Framework::Pool::ObjectPool> m_objectPool;
  engine::Ref<engine::GameObject> m_poolTransform;
  engine::Ref<engine::Text> m_towerTxt;
  engine::Ref<engine::Button> m_closeBtn;
  engine::Ref<engine::Button> m_continueBtn;
  engine::Ref<engine::Button> m_returnBtn;
  engine::Ref<engine::GameObject> m_bgContainer;
  engine::Ref<engine::GameObject> m_itemContainer;
  engine::Vector2 m_bgVector{0.0f};
  engine::Vector2 m_itemVector{0.0f};
  // The tally shown; handed to the quit confirmation, which credits it once.
  std::shared_ptr<Game::Scripts::Game::UIViews::DropItemInfo> _dropItemInfo;

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  void OnClickClose();
  void OnClickContinue();
  void OnClickReturn();
  void OnCloseUI();

  int cellCount() const { return cells_; }
  bool scrolls() const { return scrolls_; }

  static const engine::FieldTable& Schema();

 private:
  void Resume();

  bool shown_ = false;
  int cells_ = 0;
  bool scrolls_ = false;
  Framework::Common::ConfirmLatch latch_;
  engine::UiConnection close_, continue_, return_;
};
