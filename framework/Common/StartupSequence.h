#pragma once
// The start-up as an ordered list of steps that each library contributes to. The application
// runs a stage when it is reached (the lobby stage once loading is complete); its steps run by
// rank, ties in the order they were added. A step that throws is logged and the rest still run.
// Each library adds its own steps from its install function, so a new subsystem brings its steps
// with it instead of adding lines to the view root.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace Framework::Common {

enum class StartupStage {
  // The lobby start-up sequence, once the configuration, the player data and the icons are in.
  LobbyStart,
};

class StartupSequence {
 public:
  // The engine's sequence, made on first use.
  static StartupSequence& Of(engine::Engine& engine);
  // The current engine's; null without an engine.
  static StartupSequence* Current();

  void Add(StartupStage stage, int rank, std::string name, std::function<void()> step);
  void Run(StartupStage stage);

  // Why start-up stopped (the text the player is shown); empty while it goes on.
  const std::string& failure() const { return failure_; }
  void Fail(std::string playerText) { failure_ = std::move(playerText); }

 private:
  struct Step {
    StartupStage stage;
    int rank;
    std::string name;
    std::function<void()> run;
  };
  std::vector<Step> steps_;  // kept sorted by (stage, rank), stable
  std::string failure_;
};

}  // namespace Framework::Common
