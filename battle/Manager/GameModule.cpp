#include "battle/Manager/GameModule.h"

#include <memory>

#include "framework/Manager/ClientGlobalManager.h"

namespace Game::Scripts::Game::Manager {

void GameModule::Install() {
  Framework::Manager::ClientGlobalManager::SetModuleFactory(Framework::Manager::ClientGlobalManager::kGameModuleId,
                                                            [] { return std::make_unique<GameModule>(); });
}

bool GameModule::Create(Framework::IInterface::ICom* /*context*/, uint32_t id) {
  m_nModuleID = id;
  return true;
}

void GameModule::Activate() {
  activated_ = true;
  SubscribeEvents();
}

void GameModule::InitPower() { _isInitPower = true; }

}  // namespace Game::Scripts::Game::Manager
