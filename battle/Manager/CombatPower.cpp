/*
 * Compares each new reading of the player's power with a stored baseline and opens the power-up
 * view on a rise. All readings go through source_, and an empty reading leaves the baseline
 * untouched.
 */
#include "battle/Manager/CombatPower.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "battle/Views/AddPowerEffectView.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

CombatPower::CombatPower() : source_(&CombatPower::MainPlayerPower) {}

std::optional<int32_t> CombatPower::MainPlayerPower() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  if (!player) return std::nullopt;
  return player->GetMainPlayerPower();
}

void CombatPower::InitPower() {
  // Set even when no power can be read; the baseline then stays as it was, initially 0.
  _isInitPower = true;
  if (auto power = source_()) _playerPower = *power;
}

bool CombatPower::OnPlayerDataChange() {
  if (!_isInitPower) return false;
  const std::optional<int32_t> power = source_();
  if (!power) return false;
  // 64-bit: the difference of two extreme powers does not fit 32 bits.
  const int64_t difference = static_cast<int64_t>(*power) - _playerPower;
  if (difference < 0) {
    Framework::Utilities::Logger::Info("_______________________" + std::to_string(difference));
    return false;
  }
  if (difference == 0) return false;
  _playerPower = *power;
  // Capped to fit the field: a rise from -2000000000 to 2000000000 is 4000000000 and is stored as
  // INT32_MAX. Stored before ShowView, so the view finds the new gain.
  addPower = static_cast<int32_t>(std::min<int64_t>(difference, int64_t{INT32_MAX}));
  Framework::Manager::ShowView(AddPowerEffectView::Key);
  return true;
}

void CombatPower::ResetBaseline() {
  if (auto power = source_()) _playerPower = *power;
}

}  // namespace Game::Scripts::Game::Manager
