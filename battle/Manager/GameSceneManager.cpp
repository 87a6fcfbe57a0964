#include "battle/Manager/GameSceneManager.h"

namespace Game::Scripts::Game::Manager {

void GameSceneManager::Init() {}
void GameSceneManager::Reset() {}
void GameSceneManager::DeInit() {}
void GameSceneManager::DispatchPickupJackRewardComplete() {}

}  // namespace Game::Scripts::Game::Manager
