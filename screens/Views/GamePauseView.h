#pragma once
// The battle's pause screen ("GamePauseView", module "game", Load layer): the rewards picked up so
// far in the level, the level's place in its chapter stage, and close, continue (both resume the
// battle) and return (asks whether to leave, keeping the picked-up currencies). One button acts
// per showing: its close is only queued, so a second press before it lands does nothing. The
// battle screen's pause button opens it, by the key that screen declares.
#include <memory>

#include "battle/Views/MainGameView.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "screens/Items/DropItemInfo.h"
#include "screens/Views/BattleResultView.h"

namespace Framework::Pool {
class ObjectPool;
}

class GamePauseView : public Game::Scripts::Game::UIViews::BattleResultView {
 public:
  static constexpr Framework::Manager::ViewKey Key = Game::Scripts::Game::UIViews::MainGameView::kGamePauseView;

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

  GamePauseView() : BattleResultView(Key) {}
  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;

  void OnClickClose();
  void OnClickContinue();
  void OnClickReturn();
  void OnCloseUI();

  int cellCount() const { return cells_; }
  bool scrolls() const { return scrolls_; }

  static const engine::FieldTable& Schema();

 private:
  void Resume();

  int cells_ = 0;
  bool scrolls_ = false;
  engine::UiConnection close_, continue_, return_;
};
