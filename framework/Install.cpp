#include "framework/Install.h"

#include "engine/template/Template.h"
#include "engine/ui/RegisterUi.h"
#include "framework/Manager/MonoEventDispenser.h"
#include "framework/Pool/PoolComponents.h"
#include "framework/Utilities/UtilityComponents.h"
#include "framework/Views/LoadingView.h"
#include "framework/Views/SystemTipsView.h"

namespace Framework {

void InstallFramework(engine::Engine& /*engine*/) {
  using engine::ComponentRegistry;
  engine::RegisterUiComponents();
  Pool::RegisterPoolComponents();
  Utilities::RegisterUtilityComponents();
  ComponentRegistry::Register<SystemTipsView>("SystemTipsView");
  ComponentRegistry::Register<LoadingView>("LoadingView");
  ComponentRegistry::Register<Manager::MonoEventDispenser>("MonoEventDispenser");
}

}  // namespace Framework
