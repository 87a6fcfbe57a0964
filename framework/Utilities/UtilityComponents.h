#pragma once

namespace engine {
class Engine;
}

namespace Framework::Utilities {

// Makes "ClockTimer" available to the engine's templates.
void RegisterUtilityComponents(engine::Engine& engine);

}  // namespace Framework::Utilities
