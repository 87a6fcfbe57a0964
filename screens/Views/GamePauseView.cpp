/*
 * Fills and runs the pause screen. Init lists the goods picked up so far, sizes the two containers
 * to the number of cells and writes the level's place in its stage. The three buttons share one
 * latch: close and continue both go through Resume, which sends the resume event, while return
 * hands the tally to the tips broker and opens the confirmation without resuming. Each path ends
 * by asking for the screen's own close.
 */
#include "screens/Views/GamePauseView.h"

#include <fmt/format.h>

#include "battle/Events.h"
#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Utilities/Logger.h"
#include "framework/Views/CommonHintView.h"
#include "screens/Views/BattleResultView.h"

using Framework::Manager::EventManager;
using Framework::Manager::HintInfo;
using Framework::Manager::TipsManager;
using Game::Scripts::Game::UIViews::DropItemInfo;
namespace R = Game::Scripts::Game::UIViews::BattleResult;

const engine::FieldTable& GamePauseView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<GamePauseView>()
                                              .Field("m_objectPool", &GamePauseView::m_objectPool)
                                              .Field("m_poolTransform", &GamePauseView::m_poolTransform)
                                              .Field("m_towerTxt", &GamePauseView::m_towerTxt)
                                              .Field("m_closeBtn", &GamePauseView::m_closeBtn)
                                              .Field("m_continueBtn", &GamePauseView::m_continueBtn)
                                              .Field("m_returnBtn", &GamePauseView::m_returnBtn)
                                              .Field("m_bgContainer", &GamePauseView::m_bgContainer)
                                              .Field("m_itemContainer", &GamePauseView::m_itemContainer);
  return table;
}

void GamePauseView::Init() {
  BattleResultView::Init();
  Game::Scripts::Game::Manager::ItemManager::ClearPoolChildCount(m_objectPool.get(), m_poolTransform.get());
  // Each Init makes a new shared tally. OnClickReturn gives it to the tips broker, where it has to
  // outlive this screen, and a later showing must not alter one already handed over.
  _dropItemInfo = std::make_shared<DropItemInfo>();
  if (auto* rt = m_bgContainer.get() ? m_bgContainer->rectTransform() : nullptr) m_bgVector = rt->sizeDelta();
  if (auto* rt = m_itemContainer.get() ? m_itemContainer->rectTransform() : nullptr) m_itemVector = rt->sizeDelta();
  // Without a coordinator there is no battle result to list, so the count is 0 and the tally stays
  // empty.
  cells_ = Coordinator() ? _dropItemInfo->AddDropItem(PickedItems(), m_objectPool.get(), m_poolTransform.get()) : 0;
  // 15 cells still stand in a fixed list; the sixteenth turns scrolling on.
  scrolls_ = cells_ >= 16;
  R::SetScroll(gameObject(), "ItemContainer/itemBg/Scroll View", scrolls_);
  const int extra = R::PauseExtra(cells_);
  // One extra drives both heights, so the background stays 724 taller than the item area: an extra
  // of 100 gives 330 and 1054.
  m_itemVector.y = static_cast<float>(extra + 230);
  m_bgVector.y = static_cast<float>(extra + 954);
  R::SetHeight(m_itemContainer.get(), m_itemVector.y);
  R::SetHeight(m_bgContainer.get(), m_bgVector.y);

  // The level's place among the rows of its stage (the row count + 1 when it is not among them).
  auto* levels = Game::Scripts::Game::Manager::GameLevelDataManager::Instance();
  const Framework::DataConfig::CsvTower* row = levels ? levels->GetCurrentUseData() : nullptr;
  std::vector<const Framework::DataConfig::CsvTower*> stage;
  // A row can only have come from `levels`, so testing the row also covers the manager; without a
  // row the stage list stays empty.
  if (row) stage = levels->GetDataListByGroupAndSectionId(row->groupTower, row->section);
  size_t k = 0;
  while (k < stage.size() && !(row && stage[k]->towerId == row->towerId)) ++k;
  // k counts from zero and the text from one: a row found at index 2 of a ten-row stage reads
  // 3/10.
  if (auto* t = m_towerTxt.get()) t->SetText(fmt::format("关卡进度：{0}/{1}", k + 1, stage.size()));
}

void GamePauseView::SubscribeEvents() {
  BattleResultView::SubscribeEvents();
  if (auto* b = m_closeBtn.get()) close_ = b->onClick.AddListener(this, &GamePauseView::OnClickClose);
  if (auto* b = m_continueBtn.get()) continue_ = b->onClick.AddListener(this, &GamePauseView::OnClickContinue);
  if (auto* b = m_returnBtn.get()) return_ = b->onClick.AddListener(this, &GamePauseView::OnClickReturn);
}

void GamePauseView::UnSubscribeEvents() {
  BattleResultView::UnSubscribeEvents();
  close_.Disconnect();
  continue_.Disconnect();
  return_.Disconnect();
}

void GamePauseView::Resume() {
  // The latch comes before everything else, so a press on close followed by one on continue sends
  // the resume event once.
  if (!latch_.Take()) return;
  R::PlayClick();
  // The event goes out before the close is asked for; it is what tells the battle to go on, as
  // closing alone sends nothing.
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Framework::Events::OnResumeGame);
  OnCloseUI();
}

void GamePauseView::OnClickClose() { Resume(); }
void GamePauseView::OnClickContinue() { Resume(); }

void GamePauseView::OnClickReturn() {
  // This uses the same latch as Resume, so one showing cannot both resume the battle and ask to
  // leave it.
  if (!latch_.Take()) return;
  R::PlayClick();
  if (auto* tips = TipsManager::Instance()) {
    // Tally and question are stored before the confirmation is shown, so that both are in place
    // when it opens.
    tips->dropItemInfo = _dropItemInfo;
    tips->mHintInfo = std::make_shared<HintInfo>("您确定要退出游戏吗？", &TipsManager::ConfirmDelayCall,
                                                 &TipsManager::CancelDelayCall);
  }
  Framework::Manager::ShowView(CommonHintView::Key);
  OnCloseUI();
}

void GamePauseView::OnCloseUI() { CloseSelf(); }
