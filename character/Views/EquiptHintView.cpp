/*
 * Offers one suggested piece at a time and puts it on when tapped or when time runs out. InitItem
 * fetches a suggestion from the game module and starts the countdown; the button and the
 * countdown's end both go through ResetItem, which wears the piece and calls InitItem again, until
 * there is nothing to fetch and the view closes. _isShow tells whether a suggestion is on display
 * and is separate from shown_, which follows Show and Hide.
 */
#include "character/Views/EquiptHintView.h"

#include <string>

#include "battle/Events.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/ViewKey.h"

using Framework::Manager::EventManager;
using Game::Scripts::Game::Manager::GameModule;

const engine::FieldTable& EquiptHintView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<EquiptHintView>()
                                              .Field("m_equiptBtn", &EquiptHintView::m_equiptBtn)
                                              .Field("m_equiptTxt", &EquiptHintView::m_equiptTxt)
                                              .Field("m_itemtips", &EquiptHintView::m_itemtips);
  return table;
}

std::string EquiptHintView::Label(int secondsLeft) {
  return secondsLeft > 0 ? "立即装备(" + std::to_string(secondsLeft) + ")" : "立即装备";
}

void EquiptHintView::Init() {
  gameObject()->SetAsLastSibling();
  _gameModule = GameModule::Current();
  // A further suggestion while one is on display leaves it and its countdown as they are.
  if (!_isShow) InitItem();
}

void EquiptHintView::SubscribeEvents() {
  // The view manager calls this at every showing, also while the hint is open, and each
  // suggestion re-shows it: one subscription, so one tap wears one piece.
  if (subscribed_) return;
  subscribed_ = true;
  if (auto* b = m_equiptBtn.get()) equipt_ = b->onClick.AddListener(this, &EquiptHintView::OnClickBtn);
  if (auto* bus = EventManager::Instance()) bus->AddListener(Framework::Events::OnExitGame, this, &EquiptHintView::OnExitGame);
}

void EquiptHintView::UnSubscribeEvents() {
  // Ahead of the guard, so the countdown stops even when nothing is subscribed.
  StopCountdown();
  if (!subscribed_) return;
  subscribed_ = false;
  equipt_.Disconnect();
  if (auto* bus = EventManager::Existing()) bus->RemoveListener(Framework::Events::OnExitGame, this, &EquiptHintView::OnExitGame);
}

void EquiptHintView::OnDestroy() { UnSubscribeEvents(); }

void EquiptHintView::StopCountdown() {
  if (_countdownRoutine) StopRoutine(_countdownRoutine);
  _countdownRoutine = {};
}

void EquiptHintView::InitItem() {
  _item = _gameModule ? _gameModule->GetEquipmentItem() : std::nullopt;
  if (!_item) {
    _isShow = false;
    Framework::Manager::CloseView(Key);
    return;
  }
  _allTime = kCountdown;
  _isShow = true;
  StopCountdown();
  _countdownRoutine = StartRoutine(OnCountDown());
  if (auto* tips = m_itemtips.get()) {
    tips->ShowTips(&*_item, nullptr);
    tips->SetSize({tips->size().x, tips->size().y + kButtonStrip});
  }
}

// Shows 6 down to 1, a second each, then the plain label. _allTime is lowered before the wait, so
// while the label reads 6 secondsLeft() already gives 5.
engine::Routine EquiptHintView::OnCountDown() {
  while (_allTime > 0) {
    if (auto* t = m_equiptTxt.get()) t->SetText(Label(_allTime));
    --_allTime;
    co_await engine::WaitSeconds{1.0f};
  }
  if (auto* t = m_equiptTxt.get()) t->SetText(Label(0));
  // This routine ends here: the next suggestion starts a fresh one.
  _countdownRoutine = {};
  // With the handle cleared above, StopCountdown inside ResetItem finds nothing to stop; otherwise
  // it would stop the routine it is called from.
  if (_isShow) ResetItem();
}

void EquiptHintView::ResetItem() {
  if (_isShow && _item && _gameModule) _gameModule->AutoEquipmentItem(*_item);
  _item.reset();
  StopCountdown();
  InitItem();
}

void EquiptHintView::OnClickBtn() {
  Framework::Manager::SoundManager::Click();
  ResetItem();
}

void EquiptHintView::OnExitGame() {
  auto* levels = Game::Scripts::Game::Manager::GameLevelDataManager::Instance();
  const auto* row = levels ? levels->GetCurrentGameTower().TowerConfig : nullptr;
  // Group 4 still wears everything at once; from group 5 on, the hint and its countdown carry on
  // untouched.
  if (!row || row->groupTower > kLastEarlyGroup) return;
  StopCountdown();
  while (_isShow && _item) {
    if (_gameModule) _gameModule->AutoEquipmentItem(*_item);
    _item = _gameModule ? _gameModule->GetEquipmentItem() : std::nullopt;
    _isShow = _item.has_value();
  }
  // Asks once more and, with nothing left to suggest, closes the view.
  InitItem();
}
