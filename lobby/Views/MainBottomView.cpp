/*
 * Keeps five tabs in step with one selected index, m_currentID. Init connects the toggles and
 * shows the first page; later a press, a Go_ event or a finished drag turns a toggle on, and
 * OnClickToggle tests the lock, swaps the pages and places the indicator. While returnShown_ is
 * set the indicator stays put and choosing the current tab again does not reopen its page, so the
 * return handlers clear it before they restore that page. After UnSubscribeEvents, Init has to run
 * again to reconnect the toggles.
 */
#include "lobby/Views/MainBottomView.h"

#include <memory>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/AssetUtility.h"
#include "lobby/Events.h"
#include "lobby/Tutorial/ShouShiTip.h"
#include "lobby/Views/LobbyFeatures.h"
#include "lobby/Views/RedTipView.h"
#include "lobby/Views/WarView.h"
#include "screens/Views/ViewKeys.h"

namespace {
using Framework::Manager::EventManager;
using Framework::Manager::UIRootLayer;
using Framework::Manager::ViewKey;
namespace Keys = Game::Scripts::Game::UIViews::Keys;
namespace Features = Game::Scripts::Game::UIViews::LobbyFeatures;

// The dungeon hub's page.
constexpr ViewKey kJianghuView{"Main_JianghuView", "main", UIRootLayer::Content};
// The position here is the tab number. m_toggleList, _scrollxs, the IsTabOpen cases and the Go_
// handlers count in the same order, so a page moved here must move there too.
constexpr ViewKey kPages[MainBottomView::kTabCount] = {Keys::Main_SkillView, Keys::Main_PlayerView,
                                                       ::WarView::Key, kJianghuView,
                                                       Keys::Main_BaoxiangView};

Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Instance(); }

void ClickSound() {
  if (auto* sound = Framework::Manager::SoundManager::Instance()) sound->PlayClickSound();
}

void ResetDefaultIndex() {
  if (auto* tips = Framework::Manager::TipsManager::Instance()) tips->uiDefaultIndex = 0;
}

// Null when the toggle is null, has no target graphic, or has one that is not an Image.
engine::Image* GraphicOf(engine::Toggle* t) { return t ? dynamic_cast<engine::Image*>(t->targetGraphic.get()) : nullptr; }
}  // namespace

const engine::FieldTable& MainBottomView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<MainBottomView>()
                                              .Field("m_toggleList", &MainBottomView::m_toggleList)
                                              .Field("m_moveIcon", &MainBottomView::m_moveIcon)
                                              .Field("m_moveSprite", &MainBottomView::m_moveSprite)
                                              .Field("m_returnBtn", &MainBottomView::m_returnBtn)
                                              .Field("m_returnObj", &MainBottomView::m_returnObj)
                                              .Field("m_TransformList", &MainBottomView::m_TransformList)
                                              .Field("m_txtList", &MainBottomView::m_txtList);
  return table;
}

// The reference points to static storage, so it stays valid. A number outside 0 to 4 gets a key
// with an empty name instead of a read past kPages.
const ViewKey& MainBottomView::PageOf(int tab) {
  static constexpr ViewKey kNone{"", "main", UIRootLayer::Content};
  return tab >= 0 && tab < kTabCount ? kPages[tab] : kNone;
}

// Tab 2 has no lock and takes the default, as does a number outside the bar; `tip` is left
// untouched in that case.
bool MainBottomView::IsTabOpen(int tab, std::string* tip) {
  switch (tab) {
    case 0: return Features::IsOpen(Features::Feature::ShenFa, tip);
    case 1: return Features::IsOpen(Features::Feature::Role, tip);
    case 3: return Features::IsOpen(Features::Feature::JiangHu, tip);
    case 4: return Features::IsOpen(Features::Feature::Shop, tip);
    default: return true;
  }
}

engine::Toggle* MainBottomView::ToggleAt(int tab) const {
  return tab >= 0 && tab < static_cast<int>(m_toggleList.size()) ? m_toggleList[static_cast<size_t>(tab)].get() : nullptr;
}

void MainBottomView::Init() {
  // UnSubscribeEvents clears this flag; until then a repeated Init returns here and leaves the
  // connections alone.
  if (m_isAddEvent) return;
  m_isAddEvent = true;
  SetBgVisible(false);
  toggleConnections_.clear();
  for (auto& ref : m_toggleList)
    if (auto* t = ref.get()) toggleConnections_.push_back(t->onValueChanged.AddListener(this, &MainBottomView::OnClickToggle));
  auto* ds = Ds();
  // isVct is cleared first, so the positions are recorded once per request. A toggle without an
  // image still adds a zero vector, which keeps the added entries in tab order.
  if (auto* player = ds ? ds->mainPlayer() : nullptr; player && player->isVct) {
    player->isVct = false;
    for (auto& ref : m_toggleList) {
      auto* g = GraphicOf(ref.get());
      player->vct_list.push_back(g ? g->gameObject()->transform()->position() : engine::Vector3{0, 0, 0});
    }
  }
  GreyLockedTabs();
  // The name list doubles as the first-run mark: it is filled here and not emptied again, so a
  // later Init skips this branch.
  if (m_goNameList.empty()) {
    for (const ViewKey& page : kPages) m_goNameList.emplace_back(page.name);
    ShowPage(m_currentID);
  }
  if (auto* t = ToggleAt(m_currentID)) t->SetIsOn(true);
}

// Tab 2 is left out because it has no lock. The grey is a snapshot, renewed by Init and
// UpJhAndBxCanUse, while a press tests the lock afresh.
void MainBottomView::GreyLockedTabs() {
  for (int tab : {4, 3, 0, 1})
    if (auto* g = GraphicOf(ToggleAt(tab))) g->grey = !IsTabOpen(tab);
}

// The toggles are connected in Init, not here. Each bus listener needs its twin in
// UnSubscribeEvents, or the bus would keep this view registered.
void MainBottomView::SubscribeEvents() {
  if (auto* btn = m_returnBtn.get()) returnConnection_ = btn->onClick.AddListener(this, [this] { OnClickReturn(); });
  auto* bus = EventManager::Instance();
  if (!bus) return;
  using namespace Framework::Events;
  bus->AddListener(Player_OpenFenjieView, this, &MainBottomView::OnOpenFenjieView);
  bus->AddListener(Go_ShenFa, this, &MainBottomView::OnOpenShenFaView);
  bus->AddListener(Go_Player, this, &MainBottomView::OnOpenPlayerView);
  bus->AddListener(Go_JiangHu, this, &MainBottomView::OnOpenJiangHuView);
  bus->AddListener(Go_BaoXiang, this, &MainBottomView::OnOpenBaoXiangView);
  bus->AddListener(Jianghu_ClickItem, this, &MainBottomView::OnShowJianHu);
  bus->AddListener(Skill_Return, this, &MainBottomView::OnClickReturn2);
  bus->AddListener(UpJhAndBxCanUse, this, &MainBottomView::UpJhAndBxUse);
  // Qualified because the member function YinDao hides the event of the same name inside this
  // class.
  bus->AddListener(Framework::Events::YinDao, this, &MainBottomView::YinDao);
}

void MainBottomView::UnSubscribeEvents() {
  returnConnection_.Disconnect();
  for (auto& c : toggleConnections_) c.Disconnect();
  toggleConnections_.clear();
  // Lets the next Init reconnect the toggles just dropped; it stands before the bus test so that
  // it happens even without an event manager.
  m_isAddEvent = false;
  auto* bus = EventManager::Instance();
  if (!bus) return;
  using namespace Framework::Events;
  bus->RemoveListener(Player_OpenFenjieView, this, &MainBottomView::OnOpenFenjieView);
  bus->RemoveListener(Go_ShenFa, this, &MainBottomView::OnOpenShenFaView);
  bus->RemoveListener(Go_Player, this, &MainBottomView::OnOpenPlayerView);
  bus->RemoveListener(Go_JiangHu, this, &MainBottomView::OnOpenJiangHuView);
  bus->RemoveListener(Go_BaoXiang, this, &MainBottomView::OnOpenBaoXiangView);
  bus->RemoveListener(Jianghu_ClickItem, this, &MainBottomView::OnShowJianHu);
  bus->RemoveListener(Skill_Return, this, &MainBottomView::OnClickReturn2);
  bus->RemoveListener(UpJhAndBxCanUse, this, &MainBottomView::UpJhAndBxUse);
  bus->RemoveListener(Framework::Events::YinDao, this, &MainBottomView::YinDao);
}

void MainBottomView::Show() {
  shown_ = true;
  if (auto* sound = Framework::Manager::SoundManager::Instance())
    sound->PlayMusic(Framework::Utilities::AssetUtility::GetSoundPath("main", "bgm"), true);
}

void MainBottomView::ShowPage(int tab) { Framework::Manager::ShowView(PageOf(tab)); }
void MainBottomView::ClosePage(int tab) { Framework::Manager::CloseView(PageOf(tab)); }

void MainBottomView::HideDot(int tab) {
  auto* dots = RedTipView::Instance();
  if (!dots) return;
  if (tab == 4) dots->HideRedTip_bx();
  if (tab == 1) dots->HideRedTip_player();
  if (tab == 0) dots->HideRedTip_skill();
}

// The toggles share this handler and do not say which of them changed, so the list is searched for
// the first one that is on. Reports of a toggle going off are ignored.
void MainBottomView::OnClickToggle(bool isOn) {
  if (!isOn) return;
  auto* characterTab = ToggleAt(1);
  if (!(characterTab && characterTab->isOn())) ClickSound();
  for (int i = 0; i < static_cast<int>(m_toggleList.size()); ++i) {
    auto* t = ToggleAt(i);
    if (!t || !t->isOn()) continue;
    HideDot(i);
    if (i == m_currentID) {
      // With the return bar up, the tab's own page is not shown again.
      if (returnShown_) break;
      ShowPage(i);
      auto* ds = Ds();
      if (auto* um = ds ? ds->umInfoEntity() : nullptr) um->ShowOpenUI(std::string(PageOf(i).name));
      break;
    }
    std::string tip;
    // A refused press puts the bar back: from tab 2, pressing a locked tab 3 turns toggle 2 on
    // again, shows the lock text and sends the indicator to 0.5. m_currentID and the open page do
    // not change.
    if (!IsTabOpen(i, &tip)) {
      if (auto* current = ToggleAt(m_currentID)) current->SetIsOn(true);
      Framework::Manager::TipsManager::ShowSystemTips(tip);
      OnValueChanged(_scrollxs[static_cast<size_t>(m_currentID)]);
      if (m_currentID != 1) ResetDefaultIndex();
      return;
    }
    // The tab may have been unlocked since the last GreyLockedTabs, so its grey is cleared here.
    if (auto* g = GraphicOf(t)) g->grey = false;
    // Must run before m_currentID changes, or the new page would be closed and the old one left
    // open.
    ClosePage(m_currentID);
    m_currentID = i;
    ShowPage(i);
    break;
  }
  OnValueChanged(_scrollxs[static_cast<size_t>(m_currentID)]);
  if (m_currentID != 1) ResetDefaultIndex();
}

void MainBottomView::OnValueChanged(float vx) {
  if (returnShown_) return;
  scrollpercentx_ = vx;
  auto* icon = m_moveIcon.get();
  if (!icon) return;
  auto* rt = icon->gameObject()->rectTransform();
  // kTravel is the distance from the first tab to the last: tab 1 at 0.25 gives x = 203.5, tab 4
  // at 1.0 gives 814. The height is kept.
  if (rt) rt->SetAnchoredPosition({vx * kTravel, rt->anchoredPosition().y});
  // Of the five stops, 0.0 takes the left-end sprite, 1.0 the right-end one, and 0.25, 0.5 and
  // 0.75 the middle one.
  const size_t sprite = vx < 0.15f ? 0 : vx > 0.85f ? 2 : 1;
  if (sprite < m_moveSprite.size()) icon->SetSprite(m_moveSprite[sprite]);
}

void MainBottomView::SetBgVisible(bool isShow) {
  returnShown_ = isShow;
  if (auto* bar = m_returnObj.get()) bar->SetActive(isShow);
  if (auto* icon = m_moveIcon.get()) icon->gameObject()->SetActive(!isShow);
}

void MainBottomView::SwitchOn(int tab) {
  if (auto* t = ToggleAt(tab)) t->SetIsOn(true);
}

// The tab's page closes but m_currentID stays, which tells the return handlers what to bring back.
void MainBottomView::OnOpenFenjieView() {
  SetBgVisible(true);
  ClosePage(m_currentID);
  Framework::Manager::ShowView(Keys::EquiptFenjieView, PageOf(m_currentID).name);
}

void MainBottomView::OnOpenShenFaView() {
  SwitchOn(0);
  auto* ds = Ds();
  auto* quests = ds ? ds->mainQuest() : nullptr;
  if (quests && quests->time_tiaoxi) {
    // Cleared before the view opens, so one request opens it once.
    quests->time_tiaoxi = false;
    Framework::Manager::ShowView(Keys::TiaoXiView);
  }
}

void MainBottomView::OnOpenPlayerView() {
  int index = 0;
  auto* ds = Ds();
  if (auto* q = ds ? ds->mainQuest() : nullptr) {
    // The first set flag wins and is the one cleared; others wait for the next call. If
    // time_jinglina is the first set, k is 2 and the index becomes 3; with none set it stays 0.
    bool* flags[] = {&q->time_zhuangbei, &q->time_qianghua, &q->time_jinglina, &q->time_xilian};
    for (int k = 0; k < 4; ++k)
      if (*flags[k]) {
        *flags[k] = false;
        index = k + 1;
        break;
      }
  }
  // Written before the switch so that it is in place when the page is shown. OnClickToggle keeps
  // it while tab 1 is selected and resets it to 0 if the lock sends the bar back to another tab.
  if (auto* tips = Framework::Manager::TipsManager::Instance()) tips->uiDefaultIndex = index;
  SwitchOn(1);
}

void MainBottomView::OnClickReturn2() {
  SetBgVisible(false);
  SwitchOn(m_currentID);
  OnClickToggle(true);
}

void MainBottomView::OnClickReturn() {
  ClickSound();
  Framework::Manager::CloseView(Keys::EquiptFenjieView, true);
  SetBgVisible(false);
  SwitchOn(m_currentID);
  // Called directly so that the page comes back even if its toggle was on all along; returnShown_
  // must be false by now.
  OnClickToggle(true);
  auto* ds = Ds();
  if (auto* player = ds ? ds->mainPlayer() : nullptr; player && player->YinDaoNum == 29) {
    // Step 29 points the hand at the return button, so this press completes it. The event then
    // runs YinDao for step 30, which points at tab 2.
    player->YinDaoNum = 30;
    if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Framework::Events::YinDao);
  }
}

void MainBottomView::YinDao() {
  auto* ds = Ds();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  auto* tip = ShouShiTip::Instance();
  if (!player || !tip) return;
  const engine::Vector3 zero{0, 0, 0};
  const engine::Vector3 bubble{0, -29.9f, 0}, text{80, 220, 0};
  switch (player->YinDaoNum) {
    case 13:
      tip->ShowShouShi_Tog({360, 180}, bubble, text, "等级可以提升啦！", ToggleAt(1), vct_yindao, 0);
      break;
    case 15:
      tip->ShowShouShi_Tog({485, 180}, bubble, text, "又有奖励可以领取了！", ToggleAt(2), vct_yindao, 0);
      break;
    case 19: case 25: case 30: case 34:
      tip->ShowShouShi_Tog({0, 0}, zero, zero, "", ToggleAt(2), vct_yindao, 0);
      break;
    case 29:
      tip->ShowShouShi({0, 0}, zero, zero, "", m_returnBtn.get(), {280, 0, 0}, 0);
      break;
    default: break;
  }
}

void MainBottomView::EndDragItem(int id) {
  if (id != m_currentID) SwitchOn(id);
}

void MainBottomView::OnSetPageDelayCall() {
  if (!_isSclectOpen) return;
  OnOpenFenjieView();
  _isSclectOpen = false;
}

// Gives 0 both when tab 0 is on and when no toggle is, so the result alone does not tell the two
// apart.
int MainBottomView::GetIsOnIndex() const {
  for (int i = 0; i < static_cast<int>(m_toggleList.size()); ++i)
    if (auto* t = ToggleAt(i); t && t->isOn()) return i;
  return 0;
}
