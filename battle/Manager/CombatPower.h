#pragma once
// The combat-power baseline behind the power-up effect. The coordinator keeps one of these and
// forwards three moments to it: the start-up baseline (InitPower), every change of the player's
// data ("SyncMainPlayer": OnPlayerDataChange) and the moments that accept the current power
// without a notice ("Skill_Return" and "OnStartGame": ResetBaseline). A rise above the baseline
// becomes the new baseline and opens "AddPowerEffect", which reads the gain from GetAddPower; a
// fall is logged and leaves the baseline, so a later rise only shows what exceeds the old one.
#include <cstdint>
#include <functional>
#include <optional>

namespace Game::Scripts::Game::Manager {

class CombatPower {
 public:
  // The current combat power; none when there is no player to weigh.
  using Source = std::function<std::optional<int32_t>()>;

  // Weighs the main player (PlayerEntity::GetMainPlayerPower).
  CombatPower();
  explicit CombatPower(Source source) : source_(std::move(source)) {}

  void InitPower();
  // True when a rise was celebrated.
  bool OnPlayerDataChange();
  void ResetBaseline();

  int32_t GetAddPower() const { return addPower; }
  int32_t PlayerPower() const { return _playerPower; }
  bool IsInitPower() const { return _isInitPower; }

  static std::optional<int32_t> MainPlayerPower();

 private:
  Source source_;
  int32_t _playerPower = 0;
  bool _isInitPower = false;
  int32_t addPower = 0;
};

}  // namespace Game::Scripts::Game::Manager
