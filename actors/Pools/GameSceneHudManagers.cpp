#include "actors/Pools/GameSceneHudManagers.h"

#include <algorithm>

#include "actors/Pools/BattleHudViews.h"
#include "battle/Events.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiGeometry.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

using Framework::Manager::EventManager;
using Framework::Manager::ResourceRequestManager;
using Framework::Utilities::Logger;
using Framework::Utilities::AssetUtility;
using UIViews::HpBar::UIHpBarView;
using UIViews::HurtText::UIHurtTextView;

namespace {

engine::GameObject* HudLayer() {
  auto* ui = Framework::Manager::UIManager::Instance();
  return ui ? ui->ContainerOf(Framework::Manager::UIRootLayer::HUD) : nullptr;
}

// The screen point as a local point of the HUD's rectangle (drawn straight over the screen).
engine::Vector2 ToHud(const engine::GameObject* hud, engine::Vector2 screen) {
  engine::Vector2 local = screen;
  if (auto* rt = hud ? hud->rectTransform() : nullptr)
    engine::ui::ScreenPointToLocalPointInRectangle(rt, screen, nullptr, local);
  return local;
}

using InstanceIndex = std::unordered_map<const engine::GameObject*, size_t>;

// Whether `go` was handed out here and still lives: the index is checked against the list's
// reference, so an object destroyed elsewhere (and its address reused) is no longer taken for one.
bool Recorded(const std::vector<engine::Ref<engine::GameObject>>& list, const InstanceIndex& index,
              const engine::GameObject* go) {
  const auto it = index.find(go);
  return it != index.end() && it->second < list.size() && list[it->second].get() == go;
}

void Record(std::vector<engine::Ref<engine::GameObject>>& list, InstanceIndex& index, engine::GameObject* go) {
  if (!go || Recorded(list, index, go)) return;
  index[go] = list.size();
  list.emplace_back(go);
}

// Release at a battle's exit: nothing handed out keeps moving or completes on a destroyed object.
void Release(std::vector<engine::Ref<engine::GameObject>>& list, InstanceIndex& index) {
  for (auto& ref : list) {
    auto* go = ref.get();
    if (!go) continue;
    if (auto* number = go->GetComponent<UIHurtTextView>()) {
      number->OnActionComplete = nullptr;
      number->KillMotion();
    }
    engine::tw::KillTweensOf(go->transform());
    engine::Destroy(go, 0.05f);
  }
  list.clear();
  index.clear();
}

}  // namespace

// ---- life bars ----

void GameSceneHPDataManager::Init() {
  if (auto* bus = EventManager::Instance(); bus && !listening_) {
    bus->AddListener(Framework::Events::OnLiveSliderChangedValue, this,
                     &GameSceneHPDataManager::OnLeadLiveSliderChangedValue);
    listening_ = true;
  }
  engine::GameObject* hud = HudLayer();
  hpbarPool = std::make_unique<Framework::Pool::SceneObjectPool>(hud);
  if (auto* resources = ResourceRequestManager::Instance())
    hpbarPool->SetTarget(resources->GetAsset(AssetUtility::GetUIPath("game", "HpView")));
  parent2DGo = engine::Ref<engine::GameObject>(hud);
}

UIHpBarView* GameSceneHPDataManager::GetHpBar() {
  if (!hpbarPool) return nullptr;
  engine::GameObject* go = hpbarPool->GetObject(parent2DGo.get());
  if (!go) return nullptr;
  // The shipped template carries no view; without one, every hit would take a new bar that
  // never went back.
  auto* view = UIHpBarView::On(go);
  Record(instanceList, instanceIndex_, go);
  view->keeper = this;
  view->Reset();
  return view;
}

void GameSceneHPDataManager::Reserve(size_t bars) {
  if (hpbarPool) hpbarPool->Fill(bars);
}

void GameSceneHPDataManager::Deinit() {
  for (auto& ref : instanceList)
    if (auto* go = ref.get())
      if (auto* view = go->GetComponent<UIHpBarView>()) view->keeper = nullptr;
  Release(instanceList, instanceIndex_);
  if (listening_)
    if (auto* bus = EventManager::Instance())
      bus->RemoveListener(Framework::Events::OnLiveSliderChangedValue, this,
                          &GameSceneHPDataManager::OnLeadLiveSliderChangedValue);
  listening_ = false;
  if (hpbarPool) hpbarPool->Clear();
}

void GameSceneHPDataManager::OnActionComplete(UIHpBarView* view) {
  if (view && hpbarPool) hpbarPool->ReturnObject(view->gameObject());
}

void GameSceneHPDataManager::OnLeadLiveSliderChangedValue(const EventArgs::LiveSliderChangedValueEventArgs& e) {
  auto* view = dynamic_cast<UIHpBarView*>(e.UIHpBarView.get());
  // Other owners' bars use the same event (the map prototype's hand back themselves): only the
  // bars handed out here are moved, filled or taken back.
  if (!view || view->keeper != this) return;
  view->SetPosition(ToHud(parent2DGo.get(), e.UIPoint));
  view->SetType(e.IsLead);
  view->UpdateValue(e.HpNow, e.MaxValue);
  if (e.HpNow > 0 || e.IsLead)
    view->gameObject()->SetActive(true);
  else
    OnActionComplete(view);
}

// ---- damage numbers ----

void GameSceneHurtDataManager::Init() {
  if (auto* bus = EventManager::Instance(); bus && !listening_) {
    bus->AddListener(Framework::Events::OnWizardHurt, this, &GameSceneHurtDataManager::OnWizardHurt);
    listening_ = true;
  }
  reportedNoView_ = false;
  reserved_ = 0;
  engine::GameObject* hud = HudLayer();
  hurtPool = std::make_unique<Framework::Pool::SceneObjectPool>(hud);
  hasTemplate_ = false;
  session_ = std::make_shared<int>(0);
  std::weak_ptr<int> session = session_;
  if (auto* resources = ResourceRequestManager::Instance())
    resources->LoadAsync(AssetUtility::GetUIPath("game", "HurtTextView"),
                         [this, session](const std::string&, std::shared_ptr<engine::Asset> asset,
                                         ResourceRequestManager::Data) {
                           if (session.expired() || !hurtPool) return;
                           hurtPool->SetTarget(asset);
                           hasTemplate_ = asset != nullptr;
                           if (hasTemplate_ && reserved_ > 0) hurtPool->Fill(reserved_);
                         });
  parent2DGo = engine::Ref<engine::GameObject>(hud);
}

void GameSceneHurtDataManager::Reserve(size_t numbers) {
  reserved_ = std::max(reserved_, numbers);
  if (hurtPool && hasTemplate_) hurtPool->Fill(reserved_);
}

void GameSceneHurtDataManager::Deinit() {
  Release(instanceList, instanceIndex_);
  if (listening_)
    if (auto* bus = EventManager::Instance())
      bus->RemoveListener(Framework::Events::OnWizardHurt, this, &GameSceneHurtDataManager::OnWizardHurt);
  listening_ = false;
  session_.reset();
  if (hurtPool) hurtPool->Clear();
}

void GameSceneHurtDataManager::OnActionComplete(UIHurtTextView* view) {
  if (view && hurtPool) hurtPool->ReturnObject(view->gameObject());
}

void GameSceneHurtDataManager::OnWizardHurt(const EventArgs::WizardHurtEventArgs& e) {
  // Before the number's template has loaded there is nothing to show; that is no error.
  if (!hurtPool || !hasTemplate_) return;
  engine::GameObject* go = hurtPool->GetObject(parent2DGo.get());
  if (!go) return;
  auto* view = go->GetComponent<UIHurtTextView>();
  if (!view) {
    // Without its view a number never flies back: it goes straight back to the pool, so the
    // next hit gets the same object instead of a new one every time.
    hurtPool->ReturnObject(go);
    if (!reportedNoView_) Logger::Warning("damage number template has no UIHurtTextView; numbers are not shown");
    reportedNoView_ = true;
    return;
  }
  Record(instanceList, instanceIndex_, go);
  view->SetPosition(ToHud(parent2DGo.get(), e.UIPoint));
  view->OnActionComplete = [this](UIHurtTextView* v) { OnActionComplete(v); };
  view->UpdateByHurt(e);
}

}  // namespace Game::Scripts::Game::Manager
