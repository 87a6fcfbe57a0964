#pragma once
// The view manager. Views are opened and closed by bus events ("Lobby_ShowGo",
// "Lobby_CloseDialog"): the first request for a name loads its template from
// "assets/<module>/ui/<name>" and instantiates it under its layer's container; later requests show
// the kept view again. Closing hides by scale 0 and destroys only when the close asks for disposal.
// A view whose template cannot be loaded or made is told to ViewOpenFailures, at its first request
// and at every later one, which is dropped.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "framework/Common/MonoSingleton.h"
#include "framework/Manager/UIRootLayer.h"
#include "framework/Manager/ViewEventArgs.h"
#include "framework/Manager/ViewKey.h"

class BaseView;

namespace Framework::Manager {

// Who hears that a view could not be opened (its template is missing or broken), per engine; each
// listener gets the request that failed. Not a bus event: a build may lack many views, and the bus
// carries the game's own events.
struct ViewOpenFailures {
  std::vector<std::function<void(const ShowViewEventArgs&)>> listeners;
  static ViewOpenFailures& Of(engine::Engine& engine) { return engine.GetOrAdd<ViewOpenFailures>(); }
};

// Views this build does not offer (the developer tools of a player's build), with the reason:
// every request for one is logged and shows nothing.
struct WithheldViews {
  std::unordered_map<std::string, std::string> reasons;
  static WithheldViews& Of(engine::Engine& engine) { return engine.GetOrAdd<WithheldViews>(); }
};

class UIManagerModel {
 public:
  bool IsLoading = true;
  bool Failed = false;  // its template could not be loaded or made; it stays loading
  std::string Path;  // the view's name
  engine::Ref<engine::GameObject> UI;
  UIRootLayer Layer = UIRootLayer::Content;
};

class UIManager final : public Common::MonoSingleton<UIManager> {
 public:
  // The lobby's two bars on the Root layer, which the manager hides and shows again around full
  // views and battles.
  static constexpr ViewKey kMainTopView{"MainTopView", "main", UIRootLayer::Root};
  static constexpr ViewKey kMainBottomView{"MainBottomView", "main", UIRootLayer::Root};

  // Does nothing; calling it creates the manager.
  void Init() {}

  void OnShowView(const ShowViewEventArgs& args);
  // Loads the view of the key and shows it on its layer once it has arrived.
  void ShowView(const ViewKey& view, std::string_view parentName = {});
  void OnCloseView(const CloseViewEventArgs& args);
  void ShowUI(engine::GameObject* ui);
  void HideUI(engine::GameObject* ui);
  void OnHideTopAndBottom();
  void OnShowTopAndBottom();

  // The view root tells where each layer's container is; views open under theirs. Asked at each
  // opening, so containers set up after the root was created are found.
  using LayerContainers = std::function<engine::GameObject*(UIRootLayer)>;
  void SetLayerContainers(LayerContainers containers) { containers_ = std::move(containers); }
  engine::GameObject* ContainerOf(UIRootLayer layer) const { return containers_ ? containers_(layer) : nullptr; }

  // The model of a view name; null when the manager has none.
  const UIManagerModel* Find(const std::string& viewName) const;
  BaseView* mMainBottomView() const { return mMainBottomView_.get(); }
  BaseView* mainTopView() const { return mainTopView_.get(); }

 protected:
  void OnCreated() override { SubscribeViewEvents(); }

 private:
  void SubscribeViewEvents();
  engine::Routine LoadView(UIRootLayer layer, std::string moduleName, std::string viewName);
  // Marks the name failed and tells whoever listens for failures.
  void AnnounceFailure(UIRootLayer layer, const std::string& moduleName, const std::string& viewName);

  std::unordered_map<std::string, UIManagerModel> uiLists;
  engine::Ref<BaseView> mMainBottomView_;
  engine::Ref<BaseView> mainTopView_;
  LayerContainers containers_;
};

}  // namespace Framework::Manager
