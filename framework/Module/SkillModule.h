#pragma once
// Module 0 of the application root. It holds no behaviour of its own; the skills live in their
// entity and views.
#include <cstdint>

#include "framework/Module/IModule.h"

namespace Game::Scripts::Game::Manager {

class SkillModule : public Framework::IInterface::IModule {
 public:
  bool Create(Framework::IInterface::ICom* context, uint32_t id) override;
  void Dispose() override {}
  uint32_t GetID() const override { return m_nModuleID; }
  void Activate() override {}
  void Stop() override {}
  void SubscribeEvents() {}
  void UnSubscribeEvents() {}

 private:
  uint32_t m_nModuleID = 0;
};

}  // namespace Game::Scripts::Game::Manager
