#pragma once
// The battle's ids, counted per engine: a unit's `WizardEntityId` and an enemy's spawn code. Both
// keep the six decimal digits events and saves expect, and no two live units share one (a random
// six-digit draw collides within a few thousand units).
#include <cstdint>

namespace engine {
class Engine;
}

namespace Game::Scripts::Entity {

class BattleIds {
 public:
  static constexpr int32_t kMax = 999999;  // six decimal digits

  // The counters of `engine`, made on first use.
  static BattleIds& Of(engine::Engine& engine);
  // The next unit id of the current engine; 0 outside an engine.
  static int32_t NewWizardEntityId();
  // The next spawn code of the current engine; 0 outside an engine.
  static int32_t NewSpawnCode();

  // 1, 2, ... kMax, then 1 again (a run would need a million units to come round).
  int32_t NextWizardEntityId() { return Next(wizard_); }
  int32_t NextSpawnCode() { return Next(spawn_); }

 private:
  static int32_t Next(int32_t& counter) {
    counter = counter >= kMax ? 1 : counter + 1;
    return counter;
  }
  int32_t wizard_ = 0;
  int32_t spawn_ = 0;
};

}  // namespace Game::Scripts::Entity
