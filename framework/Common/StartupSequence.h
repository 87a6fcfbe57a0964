#pragma once
// The start-up as an ordered list of named steps that each library contributes to. The
// application runs a stage when it is reached (the lobby stage once loading is complete). Each
// library adds its own steps from its install function, so a new subsystem brings its steps with
// it instead of adding lines to the view root.
//
// Order. A step names the steps it must follow (`after`) and those it must precede (`before`). A
// library names only its own steps and those of the libraries below it, which are installed
// without the ones above (in tests and tools); a step that must run ahead of a lower library's step
// says so with `before`. The first run of a stage sorts its steps once: each after all it must
// follow, and among the steps free to run the one added first (a stable topological order). A
// name that no step of the stage carries, or steps that must follow each other round a cycle, stop
// the start-up before any step runs: the error is logged and the player is told. The order is
// logged at info level (written only while the log is verbose).
//
// A step that throws is logged and the rest still run.
#include <cstddef>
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

struct StartupOrder {
  std::vector<std::string> after = {};   // steps this one must follow
  std::vector<std::string> before = {};  // steps this one must precede
};

class StartupSequence {
 public:
  // What the player is shown when the steps cannot be put in order.
  static constexpr const char* kOrderFailureText = "启动步骤有误，无法进入游戏";

  // The engine's sequence, made on first use.
  static StartupSequence& Of(engine::Engine& engine);
  // The current engine's; null without an engine.
  static StartupSequence* Current();

  // A step of a name no other step of the stage carries; a repeated name is refused with an error.
  void Add(StartupStage stage, std::string name, StartupOrder order, std::function<void()> step);
  // Runs the stage's steps in their order (none when they cannot be put in order).
  void Run(StartupStage stage);
  // The names of the stage's steps in the order they run; empty, with `error` set, when the steps
  // cannot be put in order.
  std::vector<std::string> Order(StartupStage stage, std::string* error = nullptr) const;

  // Why start-up stopped (the text the player is shown); empty while it goes on.
  const std::string& failure() const { return failure_; }
  void Fail(std::string playerText) { failure_ = std::move(playerText); }

 private:
  struct Step {
    StartupStage stage;
    std::string name;
    StartupOrder order;
    std::function<void()> run;
  };
  // Indices into steps_ of the stage's steps in their order; false, with `error` set, when they
  // cannot be put in order.
  bool Sort(StartupStage stage, std::vector<std::size_t>& out, std::string& error) const;

  std::vector<Step> steps_;  // in the order they were added
  // The sorted order of a stage, kept while no step is added.
  struct Sorted {
    StartupStage stage;
    std::size_t added;  // steps_.size() when it was sorted
    std::vector<std::size_t> order;
  };
  std::vector<Sorted> sorted_;
  std::string failure_;
};

}  // namespace Framework::Common
