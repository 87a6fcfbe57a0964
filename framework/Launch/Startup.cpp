/*
 * Makes the framework's component classes known by name and then builds the start scene from its
 * template. Registration has to come first, because a template refers to its components by the
 * names registered here. Both steps work on engine-wide state, the component registry and the
 * current asset store, so nothing is kept in this code.
 */
#include "framework/Launch/Startup.h"

#include "engine/Asset.h"
#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/RegisterUi.h"
#include "framework/Pool/PoolComponents.h"
#include "framework/Utilities/UtilityComponents.h"
#include "framework/Launch/Launcher.h"
#include "framework/Launch/UIRoot.h"
#include "framework/Manager/MonoEventDispenser.h"
#include "framework/Utilities/Logger.h"
#include "framework/Views/LoadingView.h"
#include "framework/Views/MainBottomView.h"
#include "framework/Views/MainTopView.h"
#include "framework/Views/SystemTipsView.h"

namespace Framework {

void RegisterFrameworkComponents() {
  using engine::ComponentRegistry;
  engine::RegisterUiComponents();
  Pool::RegisterPoolComponents();
  Utilities::RegisterUtilityComponents();
  ComponentRegistry::Register<Launcher>("Launcher");
  ComponentRegistry::Register<UIRoot>("UIRoot");
  ComponentRegistry::Register<SystemTipsView>("SystemTipsView");
  ComponentRegistry::Register<LoadingView>("LoadingView");
  ComponentRegistry::Register<MainTopView>("MainTopView");
  ComponentRegistry::Register<MainBottomView>("MainBottomView");
  // The registered name leaves out the namespace, so templates must use this bare text.
  ComponentRegistry::Register<Manager::MonoEventDispenser>("MonoEventDispenser");
}

bool LoadStartScene(const std::string& path) {
  auto* store = engine::AssetStore::Current();
  if (!store) {
    Utilities::Logger::Error("start scene " + path + ": no asset store");
    return false;
  }
  auto tmpl = store->Load<engine::TemplateAsset>(path);
  // An asset that loads but holds no document is reported the same way as a missing one.
  if (!tmpl || !tmpl->doc) {
    Utilities::Logger::Error("start scene " + path + " not found");
    return false;
  }
  auto made = engine::Templates::Instantiate(tmpl->doc, path);
  // Success means a root object was made; the result's other contents are not examined.
  return made.root != nullptr;
}

}  // namespace Framework
