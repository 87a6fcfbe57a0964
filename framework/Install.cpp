#include "framework/Install.h"

#include "engine/template/Template.h"
#include "engine/ui/RegisterUi.h"
#include "framework/Manager/MonoEventDispenser.h"
#include "framework/Views/AdverLoadView.h"
#include "framework/Pool/PoolComponents.h"
#include "framework/Utilities/UtilityComponents.h"
#include "framework/Views/LoadingView.h"
#include "framework/Views/SystemTipsView.h"

namespace Framework {

void InstallFramework(engine::Engine& engine) {
  engine::RegisterUiComponents(engine);
  Pool::RegisterPoolComponents(engine);
  Utilities::RegisterUtilityComponents(engine);
  auto& registry = engine::ComponentRegistry::Of(engine);
  registry.Register<SystemTipsView>("SystemTipsView");
  registry.Register<LoadingView>("LoadingView");
  registry.Register<Manager::MonoEventDispenser>("MonoEventDispenser");
  // Rewarded videos.
  registry.Register<AdverLoadView>("AdverLoadView");
}

}  // namespace Framework
