/*
 * Enters the animator, particle system, mesh renderer and audio source component types in the
 * registry obtained for the given engine, each under a string that matches its class name.
 */
#include "engine/effects/RegisterEffects.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/template/Template.h"

namespace engine {

void RegisterEffectComponents(Engine& engine) {
  auto& registry = ComponentRegistry::Of(engine);
  registry.Register<Animator>("Animator");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Register<AudioSource>("AudioSource");
}

}  // namespace engine
