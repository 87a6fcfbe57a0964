#include "battle/Manager/GameModule.h"

namespace Game::Scripts::Game::Manager {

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
