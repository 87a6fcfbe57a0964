/*
 * Registers the prototype's component types with the registry that belongs to the given engine,
 * pairing each C++ type with a text name. The name is a separate string, so renaming a class
 * leaves its registered name unchanged; the two have to be kept in step by hand.
 */
#include "prototype/Install.h"

#include "engine/core/Engine.h"
#include "engine/template/Template.h"
#include "prototype/Joy/GameJoystickMap.h"
#include "prototype/Map/MapController.h"
#include "prototype/Map/MapRandomGenerator.h"
#include "prototype/Map/MapRunControll.h"
#include "prototype/Tags/VFXShow.h"
#include "prototype/Wizard/AnimEvents.h"
#include "prototype/Wizard/WizardHpBar.h"

namespace Game::Scripts::Wizard {

void InstallPrototype(engine::Engine& engine) {
  auto& registry = engine::ComponentRegistry::Of(engine);
  registry.Register<MapController>("MapController");
  registry.Register<MapRunControll>("MapRunControll");
  registry.Register<MapRandomGenerator>("MapRandomGenerator");
  registry.Register<GameApp::Joy::GameJoystickMap>("GameJoystickMap");
  registry.Register<GameApp::Tags::VFXShow>("VFXShow");
  registry.Register<WizardHpBar>("WizardHpBar");
  registry.Register<AnimEvents>("AnimEvents");
}

}  // namespace Game::Scripts::Wizard
