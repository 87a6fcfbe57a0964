/*
 * Opens and closes views by name, remembering each in uiLists as loading, failed or created. A
 * show event either reuses the created object or starts LoadView, a coroutine that waits across
 * frames for the template, instantiates it under its layer's container and shows it. Closing hides
 * the object and keeps it for reuse unless disposal is asked for. ShowUI and HideUI drive the
 * view's own lifecycle, and failures go to the listeners in ViewOpenFailures.
 */
#include "framework/Manager/UIManager.h"

#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/template/Template.h"
#include "engine/core/Transform.h"
#include "framework/Events.h"
#include "framework/IInterface/IBaseView.h"
#include "framework/IInterface/IItemTips.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/GameStatisticsManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Views/BaseView.h"

namespace Framework::Manager {

using Utilities::Logger;

void UIManager::SubscribeViewEvents() {
  // Forgets the entries without destroying their objects; it also clears the failed marks.
  uiLists.clear();
  auto* bus = EventManager::Instance();
  if (!bus) return;
  bus->RecordListener(Events::Lobby_ShowGo, this, &UIManager::OnShowView);
  bus->RecordListener(Events::Lobby_CloseDialog, this, &UIManager::OnCloseView);
  bus->RecordListener(Events::Main_HideTopAndBottom, this, &UIManager::OnHideTopAndBottom);
  bus->RecordListener(Events::Main_ShowTopAndBottom, this, &UIManager::OnShowTopAndBottom);
}

const UIManagerModel* UIManager::Find(const std::string& viewName) const {
  auto it = uiLists.find(viewName);
  return it == uiLists.end() ? nullptr : &it->second;
}

void UIManager::OnShowView(const ShowViewEventArgs& args) {
  auto it = uiLists.find(args.UIName);
  if (it != uiLists.end()) {
    // Tested before IsLoading because a failed name keeps that flag set too. The other way round,
    // a repeated request would be swallowed instead of announcing the failure again.
    if (it->second.Failed) {
      AnnounceFailure(args.Layer, args.ModuleName, args.UIName);
      return;
    }
    if (it->second.IsLoading) return;  // shown once, when it arrives
    if (engine::GameObject* ui = it->second.UI.get()) {
      ShowUI(ui);
      GameStatisticsManager::OnViewShown(args.UIName);
      return;
    }
    // Destroyed behind the manager's back: forget it and load it again.
    uiLists.erase(it);
  }
  ShowView({args.UIName, args.ModuleName, args.Layer}, args.ParentUIName);
}

void UIManager::ShowView(const ViewKey& view, std::string_view /*parentName*/) {
  if (engine::Engine* eng = engine()) {
    const auto& withheld = WithheldViews::Of(*eng).reasons;
    // A withheld view is refused before any entry is made, so it leaves no loading or failed state
    // and no failure is announced.
    if (auto it = withheld.find(std::string(view.name)); it != withheld.end()) {
      Logger::Error("view " + it->first + " is not shown: " + it->second);
      return;
    }
  }
  StartRoutine(LoadView(view.layer, std::string(view.module), std::string(view.name)));
}

// Takes its strings by value because the coroutine outlives the event arguments they came from.
engine::Routine UIManager::LoadView(UIRootLayer layer, std::string moduleName, std::string viewName) {
  UIManagerModel model;
  model.Path = viewName;
  model.Layer = layer;
  model.IsLoading = true;
  // Entered before the first wait, so a show event arriving in a later frame finds the name
  // loading and does not start a second load.
  uiLists[viewName] = model;

  const std::string path = Utilities::AssetUtility::GetUIPath(moduleName, viewName);
  auto* store = engine::AssetStore::Current();
  std::shared_ptr<engine::AssetRequest> request = store ? store->LoadAsync(path) : nullptr;
  while (request && !request->isDone()) co_await engine::NextFrame{};

  // No store, a failed load and an asset of another type all become null here and share one
  // failure path.
  auto tmpl = request ? std::dynamic_pointer_cast<engine::TemplateAsset>(request->asset()) : nullptr;
  if (!tmpl || !tmpl->doc) {
    // The name stays loading: later requests for it are dropped.
    Logger::Error("Not Found UI Path =>" + path);
    AnnounceFailure(layer, moduleName, viewName);
    co_return;
  }
  GameStatisticsManager::OnViewShown(viewName);
  engine::GameObject* parent = ContainerOf(layer);
  if (!parent) Logger::Warning("view root has no container for " + viewName + "; placed at the scene root");
  auto made = engine::Templates::Instantiate(tmpl->doc, path, parent);
  if (!made.root) {  // the template's error is logged; the name stays loading
    AnnounceFailure(layer, moduleName, viewName);
    co_return;
  }

  // Looked up afresh, since the map may have changed during the wait. Flag and reference are set
  // before ShowUI runs view code, so an event raised from there already sees a created view.
  UIManagerModel& kept = uiLists[viewName];
  kept.IsLoading = false;
  kept.UI = engine::Ref<engine::GameObject>(made.root);
  // Layer and name must both match; the reference lets the top and bottom bars be toggled without
  // a lookup.
  if (layer == kMainBottomView.layer && viewName == kMainBottomView.name)
    mMainBottomView_ = engine::Ref<BaseView>(made.root->GetComponent<BaseView>());
  if (layer == kMainTopView.layer && viewName == kMainTopView.name)
    mainTopView_ = engine::Ref<BaseView>(made.root->GetComponent<BaseView>());
  // Happens before ShowUI, so a waiting item tip reaches the view ahead of its Load and Init
  // calls.
  if (layer == TipsManager::kItemTipsView.layer && viewName == TipsManager::kItemTipsView.name) {
    auto* tipView = dynamic_cast<engine::Component*>(made.root->GetComponent<IInterface::IItemTips>());
    if (auto* tips = TipsManager::Instance(); tips && tipView) tips->SetEquiptTips(tipView);
  }
  ShowUI(made.root);
}

// Leaves IsLoading as it is, so OnCloseView ignores a failed name and the mark stays. Without an
// engine the mark is set but nobody is told.
void UIManager::AnnounceFailure(UIRootLayer layer, const std::string& moduleName, const std::string& viewName) {
  uiLists[viewName].Failed = true;
  const ShowViewEventArgs request(layer, viewName, moduleName, "");
  engine::Engine* eng = engine();
  if (!eng) return;
  // A copy: a listener may add listeners.
  const auto listeners = ViewOpenFailures::Of(*eng).listeners;
  for (const auto& listener : listeners)
    if (listener) listener(request);
}

void UIManager::OnCloseView(const CloseViewEventArgs& args) {
  auto it = uiLists.find(args.UIName);
  // A close request during loading is ignored, and the view still appears when it arrives.
  if (it == uiLists.end() || it->second.IsLoading) return;
  engine::GameObject* ui = it->second.UI.get();
  // The object may already be gone; HideUI accepts null, and a disposing close then just erases
  // the entry.
  HideUI(ui);
  if (args.IsDispose) {
    if (ui) engine::Destroy(ui);
    uiLists.erase(it);
  }
}

// Runs the whole sequence at each showing, not just the first, so a view's Load and Init have to
// tolerate repetition. An object without an IBaseView is merely scaled to 1.
void UIManager::ShowUI(engine::GameObject* ui) {
  if (!ui) return;
  ui->transform()->SetLocalScale(engine::Vector3(1.0f));
  if (auto* view = ui->GetComponent<IInterface::IBaseView>()) {
    view->Load();
    view->Init();
    view->SubscribeEvents();
    view->Show();
  }
}

// Hides by scaling to zero, which keeps the object for the next ShowUI. Events are unsubscribed
// before Hide, so the view has stopped listening by the time it hides.
void UIManager::HideUI(engine::GameObject* ui) {
  if (!ui) return;
  ui->transform()->SetLocalScale(engine::Vector3(0.0f));
  if (auto* view = ui->GetComponent<IInterface::IBaseView>()) {
    view->UnSubscribeEvents();
    view->Hide();
  }
}

// Each bar is tested separately, as either may not be loaded yet. Their uiLists entries stay
// unchanged.
void UIManager::OnHideTopAndBottom() {
  if (auto* bottom = mMainBottomView_.get()) HideUI(bottom->gameObject());
  if (auto* top = mainTopView_.get()) HideUI(top->gameObject());
}

void UIManager::OnShowTopAndBottom() {
  if (auto* bottom = mMainBottomView_.get()) ShowUI(bottom->gameObject());
  if (auto* top = mainTopView_.get()) ShowUI(top->gameObject());
}

}  // namespace Framework::Manager
