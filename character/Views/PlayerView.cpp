/*
 * Takes a tab choice from Init or a toggle and ends it in one of three ways: a refusal that steps
 * back to another tab, the return of a view already made, or a load through ShowView. Choose
 * decides which, using IsTabUnlocked, which also drives the greying and the red dots. Views are
 * kept in m_uiBaseList by tab index, and m_currentID holds the last accepted tab. Init has to run
 * before a toggle is used, because Prepare fills the lists that Choose and ShowView index without
 * a check.
 */
#include "character/Views/PlayerView.h"

#include <memory>

#include "character/Events.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"

using Framework::Manager::EventManager;
using Framework::Manager::TipsManager;
using Framework::Utilities::Logger;
using Game::Scripts::Entity::FunctionOpenKey;

namespace {
Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Existing(); }

// Missing lobby or equipment data counts as nothing worn, so the equipment tabs are then refused.
bool PlayerHaveEquipt() {
  auto* ds = Ds();
  auto* equipment = ds ? ds->MainEquipment() : nullptr;
  return equipment && equipment->PlayerHaveEquipt();
}

engine::Image* GraphicOf(engine::Toggle* t) { return t ? dynamic_cast<engine::Image*>(t->targetGraphic.get()) : nullptr; }

// Keeps the loading tab's mark while its routine lives: a routine stopped from outside (its
// owner disabled) clears it too, so the tab loads again at its next choice.
struct LoadingMark {
  // Guards the write through `slot`, which points into the view itself: once the view is gone, the
  // destructor must not touch it.
  engine::Ref<PlayerView> view;
  int* slot;
  ~LoadingMark() {
    if (view) *slot = -1;
  }
};
}  // namespace

const engine::FieldTable& PlayerView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PlayerView>()
                                              .Field("m_toggleList", &PlayerView::m_toggleList)
                                              .Field("m_parentTransform", &PlayerView::m_parentTransform)
                                              .Field("m_currentShowView", &PlayerView::m_currentShowView)
                                              .Field("m_scrollRectbase", &PlayerView::m_scrollRectbase)
                                              .Field("redTip_qh", &PlayerView::redTip_qh)
                                              .Field("redTip_jl", &PlayerView::redTip_jl);
  return table;
}

// Tabs 0 and 1 are open at all times and an index outside 0 to 4 is refused. Tabs 2 to 4 open by
// either of two ways: the equipment's own rule or the function-open entry for that tab. Without
// equipment data they are locked and `tip` is left as the caller passed it.
bool PlayerView::IsTabUnlocked(int tab, std::string* tip) {
  if (tab < 2 || tab >= kTabCount) return tab >= 0 && tab < kTabCount;
  auto* ds = Ds();
  auto* equipment = ds ? ds->MainEquipment() : nullptr;
  auto* open = ds ? ds->functionOpenEntity() : nullptr;
  if (!equipment) return false;
  bool rule = false;
  FunctionOpenKey key = FunctionOpenKey::Min;
  const std::string* text = nullptr;
  switch (tab) {
    case 2:
      rule = equipment->GetIsCanUse_qh();
      key = FunctionOpenKey::Function_Forge;
      text = &equipment->CanTip_qh;
      break;
    case 3:
      rule = equipment->GetIsCanUse_jl();
      key = FunctionOpenKey::Function_Refine;
      text = &equipment->CanTip_jl;
      break;
    default:
      rule = equipment->GetIsCanUse_xl();
      key = FunctionOpenKey::Function_Clear;
      text = &equipment->CanTip_xl;
      break;
  }
  const bool unlocked = rule || (open && open->GetIsOpenByKey(key));
  if (!unlocked && tip) *tip = *text;
  return unlocked;
}

// Null covers three cases alike: an index out of range, a tab not loaded yet, and a view that no
// longer exists.
BaseView* PlayerView::TabView(int tab) const {
  return tab >= 0 && tab < static_cast<int>(m_uiBaseList.size()) ? m_uiBaseList[static_cast<size_t>(tab)].get() : nullptr;
}

// A missing toggle still gets an empty label entry, so label indices stay equal to tab indices.
// Filling m_uiBaseList here also makes Init's emptiness test pass just once, which keeps loaded
// views across later showings.
void PlayerView::Prepare() {
  m_txtList.clear();
  for (auto& ref : m_toggleList) {
    engine::Text* label = nullptr;
    if (auto* t = ref.get()) label = t->gameObject()->GetComponentInChildren<engine::Text>();
    m_txtList.emplace_back(label);
  }
  const int chosen = TipsManager::Instance() ? TipsManager::Instance()->uiDefaultIndex : 0;
  for (int i = 0; i < static_cast<int>(m_txtList.size()); ++i) ColourLabel(i, i == chosen);
  m_uiBaseList.assign(kTabCount, engine::Ref<BaseView>());
  m_goNameList.assign(kTabViews.begin(), kTabViews.end());
}

void PlayerView::ColourLabel(int tab, bool chosen) {
  if (tab < 0 || tab >= static_cast<int>(m_txtList.size())) return;
  engine::Text* label = m_txtList[static_cast<size_t>(tab)].get();
  if (chosen) Framework::Utilities::Utilities::ChangeTextColor(label, 28, 64, 114, 255);
  else Framework::Utilities::Utilities::ChangeTextColor(label, 135, 189, 215, 255);
}

// Runs at each showing. A default index outside the toggle list falls back to tab 0; for example,
// 7 with five toggles opens the level-up tab. The choice is made by a direct call to Choose, as
// the toggle is set without notifying.
void PlayerView::Init() {
  if (m_uiBaseList.empty()) Prepare();
  int tab = TipsManager::Instance() ? TipsManager::Instance()->uiDefaultIndex : 0;
  if (tab < 0 || tab >= static_cast<int>(m_toggleList.size())) tab = 0;
  // Without notifying: a page shown again while its listeners are still bound must not choose
  // twice.
  if (auto* t = tab < static_cast<int>(m_toggleList.size()) ? m_toggleList[static_cast<size_t>(tab)].get() : nullptr)
    t->SetIsOnWithoutNotify(true);
  Choose(tab, true);
  GreyLockedTabs();
  const bool worn = PlayerHaveEquipt();
  auto* ds = Ds();
  auto* equipment = ds ? ds->MainEquipment() : nullptr;
  // A dot needs all three conditions: something worn, the tab open, and the equipment reporting a
  // possible improvement. A locked tab therefore shows no dot even when its slot could be
  // improved.
  const bool qh = worn && equipment && IsTabUnlocked(2) && equipment->GetRedTip_qh();
  const bool jl = worn && equipment && IsTabUnlocked(3) && equipment->GetRedTip_jl();
  if (auto* dot = redTip_qh.get()) dot->gameObject()->SetActive(qh);
  if (auto* dot = redTip_jl.get()) dot->gameObject()->SetActive(jl);
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Framework::Events::Player_AddModule);
}

// Starts at 2 because the first two tabs cannot be locked. It clears the grey as well as setting
// it, so it can be run again whenever the unlock state changes.
void PlayerView::GreyLockedTabs() {
  for (int tab = 2; tab < kTabCount && tab < static_cast<int>(m_toggleList.size()); ++tab)
    if (auto* g = GraphicOf(m_toggleList[static_cast<size_t>(tab)].get())) g->grey = !IsTabUnlocked(tab);
}

void PlayerView::SubscribeEvents() {
  // Shown again while shown, the view manager subscribes again: bind once.
  UnSubscribeEvents();
  for (auto& ref : m_toggleList)
    if (auto* t = ref.get()) toggleConnections_.push_back(t->onValueChanged.AddListener(this, &PlayerView::OnClickToggle));
  if (auto* bus = EventManager::Instance()) listening_ = bus->AddListener(Framework::Events::UpQhAndJlCanUse, this, &PlayerView::UpQhAndJlUse);
}

// Does nothing harmful when called twice: the connection list is emptied and listening_ is
// cleared, so the second call finds nothing to remove. SubscribeEvents and OnDestroy both rely on
// that.
void PlayerView::UnSubscribeEvents() {
  for (auto& c : toggleConnections_) c.Disconnect();
  toggleConnections_.clear();
  if (listening_) {
    if (auto* bus = EventManager::Existing()) bus->RemoveListener(Framework::Events::UpQhAndJlCanUse, this, &PlayerView::UpQhAndJlUse);
    listening_ = false;
  }
}

void PlayerView::OnDestroy() { UnSubscribeEvents(); }

void PlayerView::SetScrollRecBase(engine::Component* scroll) { m_scrollRectbase = engine::Ref<engine::Component>(scroll); }

void PlayerView::UpQhAndJlUse() { GreyLockedTabs(); }

int PlayerView::GetIsOnIndex() const {
  for (size_t i = 0; i < m_toggleList.size(); ++i)
    if (m_toggleList[i] && m_toggleList[i]->isOn()) return static_cast<int>(i);
  return 0;
}

// A switch reports the toggle going off as well as the one coming on, and only the latter is a
// choice. The callback does not say which toggle fired, so the index is looked up.
void PlayerView::OnClickToggle(bool isOn) {
  if (!isOn) return;
  Choose(GetIsOnIndex(), true);
}

// Hides the views of toggles that are off, then settles the choice. The accepted tab is written to
// m_currentID only after the lock and worn-item checks, so a refusal still knows which tab was
// shown before.
void PlayerView::Choose(int tab, bool fromTap) {
  if (fromTap)
    if (auto* sound = Framework::Manager::SoundManager::Instance()) sound->PlayClickSound();
  for (int i = 0; i < static_cast<int>(m_toggleList.size()); ++i) {
    auto* t = m_toggleList[static_cast<size_t>(i)].get();
    if (!t || t->isOn()) continue;
    ColourLabel(i, false);
    if (auto* view = TabView(i)) view->gameObject()->SetActive(false);
  }
  if (tab == 2 && redTip_qh) redTip_qh->gameObject()->SetActive(false);
  if (tab == 3 && redTip_jl) redTip_jl->gameObject()->SetActive(false);

  // Choosing the current tab again refreshes its view and skips the lock checks. If there is no
  // view and no load running, as after a failed load, control falls through and the load is tried
  // again.
  if (tab == m_currentID) {
    if (auto* view = TabView(tab)) {
      if (!view->gameObject()->activeSelf()) view->gameObject()->SetActive(true);
      view->Init();
      ColourLabel(tab, true);
      return;
    }
    if (loadingTab_ == tab) return;  // its view is on its way
  }

  // The toggle is set without notifying, since a notification would enter Choose a second time
  // with the click sound. The recursion ends at once: the fallback is tab 0 or 1, which has no
  // checks, or the current tab with a loaded view, which returns early above.
  auto refuse = [this](int fallback, const std::string& tip) {
    if (auto* t = fallback >= 0 && fallback < static_cast<int>(m_toggleList.size()) ? m_toggleList[static_cast<size_t>(fallback)].get() : nullptr)
      t->SetIsOnWithoutNotify(true);
    TipsManager::ShowSystemTips(tip);
    Choose(fallback, false);
  };
  if (tab >= 2) {
    std::string tip;
    if (!IsTabUnlocked(tab, &tip)) {
      // Back to the tab shown before; at the first showing there is none, so the level-up tab.
      int back = m_currentID;
      // An equipment tab is a valid way back only if its view exists. With m_currentID at 3 and
      // its load unfinished, going back there would run the checks again, so tab 0 is taken
      // instead.
      if (back < 0 || (back >= 2 && !TabView(back))) back = 0;
      refuse(back, tip);
      return;
    }
    // Checked after the lock, so a locked tab gives its unlock text first. The way back is tab 1,
    // the bag, where an item can be put on.
    if (!PlayerHaveEquipt()) {
      refuse(1, kNothingWornTip);
      return;
    }
  }

  m_currentID = tab;
  // An earlier load must stop here because ShowView files its view under m_currentID, which has
  // just changed. If tab 2 were still loading when tab 0 is chosen, its view would end up in slot
  // 0.
  if (_loadRoutine) StopRoutine(_loadRoutine);
  _loadRoutine = {};
  loadingTab_ = -1;
  if (BaseView* view = TabView(tab)) {
    view->gameObject()->SetActive(true);
    view->Init();
    if (auto* ds = Ds(); ds && ds->umInfoEntity()) ds->umInfoEntity()->ShowOpenUI(m_goNameList[static_cast<size_t>(tab)]);
  } else {
    _loadRoutine = StartRoutine(ShowView(tab));
  }
  ColourLabel(tab, true);
}

// Waits frame by frame for the template, then builds the tab view and files it. Each failure is
// logged and leaves the slot empty, and `mark` resets loadingTab_ on every way out, so choosing
// the tab again starts a new load.
engine::Routine PlayerView::ShowView(int id) {
  loadingTab_ = id;
  LoadingMark mark{engine::Ref<PlayerView>(this), &loadingTab_};
  const std::string name = m_goNameList[static_cast<size_t>(id)];
  const std::string path = Framework::Utilities::AssetUtility::GetUIPath("main", name);
  auto* store = engine::AssetStore::Current();
  // With no asset store the request stays null, the wait is skipped and the missing template is
  // handled as a failed load.
  std::shared_ptr<engine::AssetRequest> request = store ? store->LoadAsync(path) : nullptr;
  while (request && !request->isDone()) co_await engine::NextFrame{};
  auto tmpl = request ? std::dynamic_pointer_cast<engine::TemplateAsset>(request->asset()) : nullptr;
  if (!tmpl || !tmpl->doc) {
    // The tab stays chosen and empty.
    Logger::Error("PlayerView: no tab view " + path);
    _loadRoutine = {};
    co_return;
  }
  if (auto* stand = m_currentShowView.get()) engine::Destroy(stand->gameObject());
  m_currentShowView = nullptr;
  engine::GameObject* parent = m_parentTransform ? m_parentTransform.get() : gameObject();
  auto made = engine::Templates::Instantiate(tmpl->doc, path, parent);
  BaseView* view = made.root ? made.root->GetComponent<BaseView>() : nullptr;
  if (!view) {
    Logger::Error("PlayerView: the tab template " + path + " holds no view");
    // The instance is already attached to the parent, so it has to be destroyed or it would stay
    // on the screen without a slot that owns it.
    if (made.root) engine::Destroy(made.root);
    _loadRoutine = {};
    co_return;
  }
  // Alpha is set to 0 before the tween starts so the view does not flash at full strength. The
  // callback holds a Ref and tests it at each step, since the view may be destroyed during the
  // fade.
  auto* group = made.root->GetOrAddComponent<engine::CanvasGroup>();
  group->alpha = 0.0f;
  engine::Ref<engine::CanvasGroup> fading(group);
  engine::tw::To(0.0f, 1.0f, kFadeSeconds, [fading](float a) {
    if (auto* g = fading.get()) g->alpha = a;
  }).SetTarget(made.root);
  // m_currentID equals `id` here, because Choose stops a running load before it accepts another
  // tab. The scroll is handed over before Init so that it is already set when the view fills
  // itself.
  m_uiBaseList[static_cast<size_t>(m_currentID)] = engine::Ref<BaseView>(view);
  view->SetScrollRecBase(m_scrollRectbase.get());
  view->Init();
  if (auto* ds = Ds(); ds && ds->umInfoEntity()) ds->umInfoEntity()->ShowOpenUI(m_goNameList[static_cast<size_t>(m_currentID)]);
  _loadRoutine = {};
}
