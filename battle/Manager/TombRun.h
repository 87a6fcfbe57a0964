#pragma once
// One run of the tomb: its rooms are the rows of the tomb's group from the first up to the floor
// chosen in the floor picker, played in order in one map. A room cleared before the last leads on
// to the next one; the run ends once, when its last room is cleared and its goods picked up (or its
// clock runs out), with the chosen floor's row: that row is the one the result pays. An engine
// service, kept from run to run; the picker's choice stands until it chooses again.
namespace Framework::DataConfig {
class CsvTower;
}
namespace engine {
class Engine;
}

namespace Game::Scripts::Game::Manager {

class TombRun {
 public:
  static TombRun& Of(engine::Engine& engine);
  // The run of the current engine; null without one.
  static TombRun* Current();

  // The floor (its row's id) the next run goes up to; 0 for the whole group.
  void SelectFloor(int towerId) { selected_ = towerId; }
  int SelectedFloor() const { return selected_; }

  // A run starts at `first`: its last room is the selected floor when that is a room of the same
  // group at or after `first`, otherwise the group's last row (logged when a floor was chosen).
  void Begin(const Framework::DataConfig::CsvTower& first);
  // The battle is left: no run goes on.
  void Clear();
  bool Running() const { return last_ != nullptr; }
  const Framework::DataConfig::CsvTower* LastRoom() const { return last_; }
  bool IsLastRoom(int towerId) const;
  // True the first time only: the run's one end.
  bool End();
  bool Ended() const { return ended_; }

 private:
  int selected_ = 0;
  const Framework::DataConfig::CsvTower* last_ = nullptr;
  bool ended_ = false;
};

}  // namespace Game::Scripts::Game::Manager
