/*
 * Fills one quest row and turns a press on its button into a claim. InitQuest binds the row to a
 * quest and copies its state into the widgets; OnClickGetBtn passes that quest to ClaimQuests,
 * then announces the claim so that the list can be rebuilt. ClaimQuests is a free function because
 * the quest pop-up uses it too, for many quests at once: it gathers the rewards in one record,
 * credits it, and hands it to the fly-in for display.
 */
#include "economy/Views/QuestItemView.h"

#include <algorithm>
#include <vector>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Manager/ItemManager.h"
#include "economy/Events.h"
#include "economy/Views/MoveEffect.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"

namespace Game::Scripts::Economy {

using Framework::Utilities::Utilities;

const engine::FieldTable& QuestItemView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<QuestItemView>()
                                              .Field("m_getBtn", &QuestItemView::m_getBtn)
                                              .Field("m_progressImg", &QuestItemView::m_progressImg)
                                              .Field("m_itemImg", &QuestItemView::m_itemImg)
                                              .Field("m_btnImg", &QuestItemView::m_btnImg)
                                              .Field("m_itemTxt", &QuestItemView::m_itemTxt)
                                              .Field("m_titleTxt", &QuestItemView::m_titleTxt)
                                              .Field("m_progressTxt", &QuestItemView::m_progressTxt)
                                              .Field("m_btnTxt", &QuestItemView::m_btnTxt);
  return table;
}

// The connection is kept in click_ and cut in OnDestroy, so the button cannot call into a
// destroyed row.
void QuestItemView::Awake() {
  if (auto* btn = m_getBtn.get()) click_ = btn->onClick.AddListener(this, &QuestItemView::OnClickGetBtn);
}

void QuestItemView::OnDestroy() { click_.Disconnect(); }

std::string QuestItemView::ProgressText(int progress, int goal) {
  // Progress 7 of goal 5 formats 5 on both sides of the slash.
  return Utilities::FormatMoneyCount(std::min(progress, goal)) + "/" + Utilities::FormatMoneyCount(goal);
}

void QuestItemView::InitQuest(Entity::QuestInfo* info) {
  // Stored even when null: the widgets then keep their content, and a press plays the sound but
  // claims nothing.
  m_questInfo = info;
  if (!info) return;
  const auto& row = info->mCsvQuest;
  if (auto* t = m_titleTxt.get()) t->SetText(row.Name);
  if (auto* img = m_progressImg.get()) img->SetFillAmount(info->FillAmount());
  // Reward holds the item id first and the count second, so both must be present before either is
  // read.
  if (row.Reward.size() >= 2) {
    if (auto* t = m_itemTxt.get()) t->SetText(Utilities::FormatMoneyCount(row.Reward[1]));
    const auto* item = Framework::DataConfig::DataManager::Instance()->GetItemById(row.Reward[0]);
    if (auto* img = m_itemImg.get(); img && item) img->SetSprite(item->iconName);
  }
  const int progress = info->GetFinishNum();
  if (auto* t = m_progressTxt.get()) t->SetText(ProgressText(progress, row.FinshNum));
  const bool claimable = info->GetCanGetAward();
  if (auto* img = m_btnImg.get()) img->grey = !claimable;
  if (auto* btn = m_getBtn.get()) btn->SetInteractable(claimable);
  if (auto* t = m_btnTxt.get()) t->SetColor(claimable ? engine::Color{1, 1, 1, 1} : engine::Color{0.6f, 0.6f, 0.6f, 1});
}

void QuestItemView::OnClickGetBtn() {
  if (auto* sound = Framework::Manager::SoundManager::Existing()) sound->PlayClickSound();
  if (!m_questInfo) return;
  ClaimQuests({m_questInfo});
  // Sent after the claim, so listeners see the quest already marked. It goes out even if nothing
  // was claimed.
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::Quest_GetAward);
}

bool ClaimQuests(const std::vector<Entity::QuestInfo*>& quests) {
  Entity::SkillEarnings record;
  bool any = false;
  {
    // The claimed marks, the daily count and the rewards land together.
    Framework::DataSource::Ledger::Action claim("quest claim");
    // GetAward adds to the shared record and tells whether this quest paid. Null entries are
    // skipped, and a quest that refuses does not stop the rest: with three quests of which two
    // pay, one record carries both rewards.
    for (auto* q : quests)
      if (q && q->GetAward(record)) any = true;
    if (any) {
      if (auto* items = Game::Manager::ItemManager::Instance()) items->CreditEarnings(record);
      // Items go to the bag separately from the credited earnings, still inside the action.
      if (record.mCsvItemList && !record.mCsvItemList->empty())
        if (auto* ds = Framework::DataSource::LobbyDS::Existing(); ds && ds->mainBag())
          ds->mainBag()->AddItemList(*record.mCsvItemList);
    }
    if (!claim.Close()) Framework::Utilities::Logger::Error("quests: saving the claim failed; the next save writes it");
  }
  if (!any) return false;
  // Handed over before ShowView, so the record is in place when the fly-in starts. It is a shared
  // copy because the local one ends with this function; true marks it as already credited.
  if (auto* tips = Framework::Manager::TipsManager::Instance())
    tips->SetSkillEarnings(std::make_shared<Entity::SkillEarnings>(record), true);
  Framework::Manager::ShowView(MoveEffect::Key);
  return true;
}

}  // namespace Game::Scripts::Economy
