#pragma once
namespace engine {
class Engine;
}  // namespace engine

namespace Game::Scripts::Wizard {
// The map prototype's components: the map controller and runner, the chain generator, the map
// joystick, the effect preview, the HP bar and the clip-event receiver.
void InstallPrototype(engine::Engine& engine);
}  // namespace Game::Scripts::Wizard
