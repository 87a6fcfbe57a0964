#pragma once
// The battle coordinator, module 1 of the application root. It registers and activates with the
// root now; its battle behaviour (views, records, combat power) is added with the battle flow.
#include <cstdint>

#include "framework/Common/ListenerOwner.h"
#include "framework/Module/IModule.h"
#include "framework/Module/ModuleRegistry.h"

namespace Game::Scripts::Game::Manager {

class GameModule : public Framework::Common::ListenerOwner, public Framework::IInterface::IModule {
 public:
  static constexpr uint32_t kModuleId = Framework::IInterface::ModuleRegistry::kGameModuleId;

  bool Create(Framework::IInterface::ICom* context, uint32_t id) override;
  void Dispose() override {}
  uint32_t GetID() const override { return m_nModuleID; }
  void Activate() override;
  void Stop() override {}
  void SubscribeEvents() {}
  void UnSubscribeEvents() {}

  // Takes the combat-power baseline once the configuration and the player data are loaded.
  void InitPower();
  bool IsActivated() const { return activated_; }
  bool IsPowerInitialised() const { return _isInitPower; }

 private:
  uint32_t m_nModuleID = 0;
  bool activated_ = false;
  bool _isInitPower = false;
};

}  // namespace Game::Scripts::Game::Manager
