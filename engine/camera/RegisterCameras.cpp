/*
 * Enters six camera component types in the engine's component registry, each under its class name;
 * the abstract CameraRig base and the plain service classes, which are not components, are not
 * entered.
 */
#include "engine/camera/RegisterCameras.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/SmoothPath.h"
#include "engine/template/Template.h"

namespace engine {

void RegisterCameraComponents(Engine& engine) {
  auto& registry = ComponentRegistry::Of(engine);
  registry.Register<CameraBrain>("CameraBrain");
  registry.Register<VirtualCamera>("VirtualCamera");
  registry.Register<BlendListCamera>("BlendListCamera");
  registry.Register<SmoothPath>("SmoothPath");
  registry.Register<DollyCart>("DollyCart");
  registry.Register<ImpulseSource>("ImpulseSource");
}

}  // namespace engine
