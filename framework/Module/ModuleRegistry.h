#pragma once
// The modules of the application root by id.
// The root sits above every library and owns the modules; libraries install the maker of their
// module here and reach the live modules through it, without knowing the root.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "framework/Module/IModule.h"

namespace engine {
class Engine;
}

namespace Framework::IInterface {

class ModuleRegistry {
 public:
  using Factory = std::function<std::unique_ptr<IModule>()>;

  static constexpr uint32_t kSkillModuleId = 0;
  static constexpr uint32_t kGameModuleId = 1;  // the battle coordinator

  // The engine's registry, made on first use.
  static ModuleRegistry& Of(engine::Engine& engine);
  // The current engine's; null without an engine.
  static ModuleRegistry* Current();

  // The maker of module `id`; installed before the root is created. An empty maker removes it.
  void SetFactory(uint32_t id, Factory factory);
  const Factory* FactoryOf(uint32_t id) const;

  // The root announces the modules it made, and withdraws them when it disposes of them.
  void SetLive(uint32_t id, IModule* module);
  void ClearLive() { live_.clear(); }

  // The live module under the id; null when there is none.
  IModule* GetModule(uint32_t id) const;
  // The module as T; null when none is registered under the id or it is of another type.
  template <class T>
  T* GetModule(uint32_t id) const {
    return dynamic_cast<T*>(GetModule(id));
  }

 private:
  std::map<uint32_t, Factory> factories_;
  std::map<uint32_t, IModule*> live_;
};

}  // namespace Framework::IInterface
