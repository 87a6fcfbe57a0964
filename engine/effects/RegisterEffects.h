#pragma once
namespace engine {
class Engine;
// Registers the model-side components for the engine's templates: the animator, the renderers,
// particle systems and audio sources.
void RegisterEffectComponents(Engine& engine);
}  // namespace engine
