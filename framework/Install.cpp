/*
 * Ties component types to the names that templates know them by, in the registry of one engine.
 * The engine's own groups (user interface, physics, navigation, cameras) go first, then the pool
 * and utility groups, and last the framework's views, widgets and event dispenser one at a time.
 */
#include "framework/Install.h"

#include "engine/camera/RegisterCameras.h"
#include "engine/nav/PathFollower.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/template/Template.h"
#include "engine/ui/RegisterUi.h"
#include "framework/Manager/MonoEventDispenser.h"
#include "framework/Views/AdverLoadView.h"
#include "framework/Views/CommonHintView.h"
#include "framework/Widgets/ButtonHandler.h"
#include "framework/Widgets/CanvasScalerEx.h"
#include "framework/Widgets/EventSystemCtrl.h"
#include "framework/Widgets/FPSDisplay.h"
#include "framework/Widgets/FrameAnimationView.h"
#include "framework/Widgets/SpriteAnimation.h"
#include "framework/Widgets/VFXSpeed.h"
#include "framework/Widgets/EventTriggerListener.h"
#include "framework/Widgets/ItemBase.h"
#include "framework/Widgets/MainUIScrollRectInsideCtrl.h"
#include "framework/Widgets/ScrollRectBase.h"
#include "framework/Widgets/ScrollSlideController.h"
#include "framework/Widgets/UIHorizontal.h"
#include "framework/Widgets/UIVertical.h"
#include "framework/Pool/PoolComponents.h"
#include "framework/Utilities/UtilityComponents.h"
#include "framework/Views/LoadingView.h"
#include "framework/Views/SystemTipsView.h"

namespace Framework {

void InstallFramework(engine::Engine& engine) {
  engine::RegisterUiComponents(engine);
  engine::RegisterPhysicsComponents(engine);
  engine::RegisterNavComponents(engine);
  engine::RegisterCameraComponents(engine);
  // These two groups list their components in their own functions, so a new pool or utility
  // component is added there and not below.
  Pool::RegisterPoolComponents(engine);
  Utilities::RegisterUtilityComponents(engine);
  // Taken from the engine passed in and not from the current one, and held by reference so the
  // entries land in that engine's registry.
  auto& registry = engine::ComponentRegistry::Of(engine);
  // The name is written out and not derived from the type, so renaming a class leaves its
  // templates working, while changing the string cuts off those that carry the old one.
  registry.Register<SystemTipsView>("SystemTipsView");
  registry.Register<LoadingView>("LoadingView");
  // The type sits in a nested namespace but its name does not show it, so types of equal name in
  // two namespaces would need different strings here.
  registry.Register<Manager::MonoEventDispenser>("MonoEventDispenser");
  // Rewarded videos.
  registry.Register<AdverLoadView>("AdverLoadView");
  // Scroll lists and scrolling widgets.
  registry.Register<UIVertical>("UIVertical");
  registry.Register<UIHorizontal>("UIHorizontal");
  registry.Register<ScrollRectBase>("ScrollRectBase");
  registry.Register<MainUIScrollRectInsideCtrl>("MainUIScrollRectInsideCtrl");
  registry.Register<ScrollSlideController>("ScrollSlideController");
  registry.Register<EventSystemCtrl>("EventSystemCtrl");
  registry.Register<EventTriggerListener>("EventTriggerListener");
  registry.Register<VerticalItemBase>("VerticalItemBase");
  registry.Register<HorizontalItemBase>("HorizontalItemBase");
  // Small view components.
  registry.Register<FrameAnimationView>("FrameAnimationView");
  registry.Register<SpriteAnimation>("SpriteAnimation");
  registry.Register<CanvasScalerEx>("CanvasScalerEx");
  registry.Register<ButtonHandler>("ButtonHandler");
  registry.Register<FPSDisplay>("FPSDisplay");
  registry.Register<VFXSpeed>("VFXSpeed");
  // Tips and the confirm dialog.
  registry.Register<CommonHintView>("CommonHintView");
}

}  // namespace Framework
