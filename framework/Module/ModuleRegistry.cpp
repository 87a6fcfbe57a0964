/*
 * Keeps two independent maps by id, one of makers and one of live modules. Setting an empty value
 * erases the entry, so a lookup gives either something usable or null.
 */
#include "framework/Module/ModuleRegistry.h"

#include "engine/core/Engine.h"

namespace Framework::IInterface {

ModuleRegistry& ModuleRegistry::Of(engine::Engine& engine) { return engine.GetOrAdd<ModuleRegistry>(); }

ModuleRegistry* ModuleRegistry::Current() {
  auto* eng = engine::Engine::Current();
  return eng ? &Of(*eng) : nullptr;
}

void ModuleRegistry::SetFactory(uint32_t id, Factory factory) {
  if (factory)
    factories_[id] = std::move(factory);
  else
    factories_.erase(id);
}

const ModuleRegistry::Factory* ModuleRegistry::FactoryOf(uint32_t id) const {
  auto it = factories_.find(id);
  // Points into the map, so it is valid only until this id's maker is removed.
  return it == factories_.end() ? nullptr : &it->second;
}

void ModuleRegistry::SetLive(uint32_t id, IModule* module) {
  if (module)
    live_[id] = module;
  else
    live_.erase(id);
}

IModule* ModuleRegistry::GetModule(uint32_t id) const {
  auto it = live_.find(id);
  return it == live_.end() ? nullptr : it->second;
}

}  // namespace Framework::IInterface
