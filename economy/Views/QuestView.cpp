/*
 * Lists the open quests of the chosen tab and lets the player claim them singly or all together.
 * The toggles set m_type through OnToggle, and InitQuest rebuilds rows_, the list cells and the
 * claim-all button from it. A claim in a row comes back as the Quest_GetAward event, which runs
 * InitQuest again, while OnClickGetAll calls it directly. rows_ points into the quest entity's
 * lists, so it has to be rebuilt whenever those lists are reordered or replaced.
 */
#include "economy/Views/QuestView.h"

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "economy/Events.h"
#include "economy/Views/QuestItemView.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/ui/Text.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/Utilities.h"

namespace Game::Scripts::Economy {

using Entity::QuestInfo;
using Entity::QuestType;

namespace {

Entity::MainQuestEntity* Quests() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainQuest() : nullptr;
}

// Looks for a child named "Label"; the result is null when the toggle, the child or its text
// component is missing.
engine::Text* LabelOf(engine::Toggle* toggle) {
  engine::GameObject* label = toggle ? toggle->gameObject()->Find("Label") : nullptr;
  return label ? label->GetComponent<engine::Text>() : nullptr;
}

void ShowDot(engine::Image* dot, bool shown) {
  if (dot) dot->gameObject()->SetActive(shown);
}

}  // namespace

const engine::FieldTable& QuestView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<QuestView>()
                                              .Field("m_questToggle", &QuestView::m_questToggle)
                                              .Field("m_achievement", &QuestView::m_achievement)
                                              .Field("redTip_daily", &QuestView::redTip_daily)
                                              .Field("redTip_ach", &QuestView::redTip_ach)
                                              .Field("m_closeBtn", &QuestView::m_closeBtn)
                                              .Field("m_getAllBtn", &QuestView::m_getAllBtn)
                                              .Field("m_noneInfo", &QuestView::m_noneInfo)
                                              .Field("_uiVertical", &QuestView::_uiVertical)
                                              .Field("m_systemBtn", &QuestView::m_systemBtn)
                                              .Field("m_systemInfo", &QuestView::m_systemInfo)
                                              .Field("m_scrollRect", &QuestView::m_scrollRect);
  return table;
}

void QuestView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  // Both toggles share one handler, which works out the chosen tab from the toggles' state, not
  // from which of them called.
  if (auto* t = m_questToggle.get()) daily_ = t->onValueChanged.AddListener(this, &QuestView::OnToggle);
  if (auto* t = m_achievement.get()) ach_ = t->onValueChanged.AddListener(this, &QuestView::OnToggle);
  if (auto* b = m_closeBtn.get()) close_ = b->onClick.AddListener(this, &QuestView::OnClickClose);
  if (auto* b = m_getAllBtn.get()) getAll_ = b->onClick.AddListener(this, &QuestView::OnClickGetAll);
  if (auto* b = m_systemBtn.get()) system_ = b->onClick.AddListener(this, &QuestView::OnShowSystem);
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->AddListener(Framework::Events::Quest_GetAward, this, &QuestView::InitQuest);
}

void QuestView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  // The widget connections are cut here, but the bus listener is separate and must be removed by
  // the same event, object and method it was added with.
  for (auto* c : {&daily_, &ach_, &close_, &getAll_, &system_}) c->Disconnect();
  if (auto* bus = Framework::Manager::EventManager::Existing())
    bus->RemoveListener(Framework::Events::Quest_GetAward, this, &QuestView::InitQuest);
}

void QuestView::Show() {
  shown_ = true;
  // Set without notifying, so the handlers do not run while just one of the two toggles has its
  // new state; OnToggle is then called once by hand.
  if (auto* t = m_questToggle.get()) t->SetIsOnWithoutNotify(true);
  if (auto* t = m_achievement.get()) t->SetIsOnWithoutNotify(false);
  OnToggle(true);
  if (auto* quests = Quests()) quests->SortonQuestList();
  // OnToggle has already built the rows, but the sort moves quests around under the pointers in
  // rows_, so they are collected again in the new order.
  InitQuest();
  if (auto* panel = m_systemInfo.get()) panel->gameObject()->SetActive(false);
}

// The chosen tab's label gets the darker blue and the other the lighter one; daily picks which
// toggle is which.
void QuestView::SetLabelColours(bool daily) {
  using Framework::Utilities::Utilities;
  Utilities::ChangeTextColor(LabelOf(daily ? m_questToggle.get() : m_achievement.get()), 27, 67, 118, 255);
  Utilities::ChangeTextColor(LabelOf(daily ? m_achievement.get() : m_questToggle.get()), 129, 163, 209, 255);
}

void QuestView::OnToggle(bool isOn) {
  // Switching tabs can notify both toggles; the one turned off is ignored here, so the change is
  // handled once.
  if (!isOn) return;
  if (auto* sound = Framework::Manager::SoundManager::Existing()) sound->PlayClickSound();
  // Daily is the fallback: it is chosen whenever the achievement toggle is missing or off.
  const bool daily = !m_achievement.get() || !m_achievement->isOn();
  if (daily) {
    // The tab being opened loses its dot, as its quests are now in view, and the other tab's dot
    // is worked out afresh.
    ShowDot(redTip_daily.get(), false);
    RedTip_ach();
    m_type = QuestType::Daily;
  } else {
    ShowDot(redTip_ach.get(), false);
    RedTip_daily();
    m_type = QuestType::Achievement;
  }
  SetLabelColours(daily);
  InitQuest();
}

void QuestView::InitQuest() {
  auto* list = _uiVertical.get();
  // The list component is set up once per view, at the first build; later builds only refill it.
  if (list && !_isInit) {
    list->InitData(true);
    _isInit = true;
  }
  rows_.clear();
  bool claimable = false;
  if (auto* quests = Quests()) {
    for (QuestInfo& q : quests->GetQuestListByType(m_type)) {
      // Claimed quests are left out. With five quests, two of them claimed and one of the rest
      // claimable, three rows are shown and the claim-all button is on.
      if (q.IsGetAward > 0) continue;
      // The result is dropped: the call is made for its effect on the quest, and it stays ahead of
      // the claimable test.
      q.GetFinishNum();
      if (q.GetCanGetAward()) claimable = true;
      // q is a reference, so the address is that of the list's own entry and a claim through the
      // row marks the real quest.
      rows_.push_back(&q);
    }
  }
  if (list)
    list->InitList(static_cast<int>(rows_.size()), [this](engine::GameObject* cell, int index) {
      auto* item = cell ? cell->GetComponent<QuestItemView>() : nullptr;
      // The callback reads rows_ at the time the list calls it, so the index is checked against
      // the current size and a cell asked for beyond it is left as it was.
      if (item && index >= 0 && static_cast<size_t>(index) < rows_.size()) item->InitQuest(rows_[index]);
    });
  if (auto* btn = m_getAllBtn.get()) {
    btn->SetInteractable(claimable);
    // Only an Image has the grey flag used here; a button with another kind of graphic, or none,
    // is just enabled or disabled.
    if (auto* img = dynamic_cast<engine::Image*>(btn->targetGraphic.get())) img->grey = !claimable;
  }
  if (auto* none = m_noneInfo.get()) none->SetActive(rows_.empty());
}

bool QuestView::getAllEnabled() const { return m_getAllBtn.get() && m_getAllBtn->interactable(); }

void QuestView::OnClickGetAll() {
  if (auto* sound = Framework::Manager::SoundManager::Existing()) sound->PlayClickSound();
  // Collected again from the quest list, so the claim rests on each quest's state at the press and
  // not on the last build.
  std::vector<QuestInfo*> claimable;
  if (auto* quests = Quests())
    for (QuestInfo& q : quests->GetQuestListByType(m_type))
      if (q.IsGetAward <= 0 && q.GetCanGetAward()) claimable.push_back(&q);
  ClaimQuests(claimable);
  // Run whether or not anything was claimed; quests just claimed drop out of the rows, and the
  // button's state follows.
  InitQuest();
}

void QuestView::OnClickClose() {
  if (auto* sound = Framework::Manager::SoundManager::Existing()) sound->PlayClickSound();
  Framework::Manager::CloseView(Key);
  // Lets listeners update their own red dots, since claims made here may have changed what is left
  // to collect.
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::UpRedTips_WarView);
}

void QuestView::OnShowSystem() {
  // In every build: a player's build leaves the device's name and identifier out of it.
  if (auto* panel = m_systemInfo.get()) panel->ShowInfo();
}

// Stops at the first claimable quest, so GetFinishNum is not called on the ones after it. An empty
// list gives false.
bool QuestView::RedTip(std::vector<QuestInfo>& quests) {
  for (QuestInfo& q : quests) {
    q.GetFinishNum();
    if (q.GetCanGetAward()) return true;
  }
  return false;
}

void QuestView::RedTip_daily() {
  auto* quests = Quests();
  // Without quest data the dot is hidden.
  ShowDot(redTip_daily.get(), quests && RedTip(quests->mDailyQuestList));
}

void QuestView::RedTip_ach() {
  auto* quests = Quests();
  ShowDot(redTip_ach.get(), quests && RedTip(quests->mAchievementList));
}

}  // namespace Game::Scripts::Economy
