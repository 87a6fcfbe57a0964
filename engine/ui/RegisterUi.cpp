/*
 * Binds each component type to the string it is registered under in the engine's registry, then
 * passes the same engine on so that the effect components are registered too.
 */
#include "engine/ui/RegisterUi.h"

#include "engine/effects/RegisterEffects.h"
#include "engine/template/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/VisualMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// The registry is looked up from the engine passed in, not from a current engine, so the call does
// not depend on which engine is running.
void RegisterUiComponents(Engine& engine) {
  auto& registry = ComponentRegistry::Of(engine);
  registry.Register<Canvas>("Canvas");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<Image>("Image");
  registry.Register<RawImage>("RawImage");
  registry.Register<Text>("Text");
  registry.Register<MeshGraphic>("MeshGraphic");
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle");
  registry.Register<ToggleGroup>("ToggleGroup");
  registry.Register<Slider>("Slider");
  registry.Register<InputField>("InputField");
  registry.Register<ScrollRect>("ScrollRect");
  // LayoutGroup and HorizontalOrVerticalLayoutGroup get no entry of their own: they leave Layout
  // pure virtual, so only the concrete groups can be created.
  registry.Register<GridLayoutGroup>("GridLayoutGroup");
  registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  registry.Register<ContentSizeFitter>("ContentSizeFitter");
  registry.Register<Camera>("Camera");
  registry.Register<VisualMarker>("VisualMarker");
  RegisterEffectComponents(engine);
}

}  // namespace engine
