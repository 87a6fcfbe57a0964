#pragma once
// A headless run with no length given: the scripted player plays one group (the player's current
// one, or the level named on the command line with its group), and once the battle has been left
// and the lobby has settled the run ends as a quit, with a one-line account of what was played.
// A group that has not ended within kMaxSeconds of game time ends the run as a failure, so an
// unattended run always ends.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace Framework {

class UnattendedRun {
 public:
  static constexpr double kMaxSeconds = 600.0;
  // After the battle is left: the lobby's fly-ins land what the claim credited.
  static constexpr double kSettleSeconds = 2.0;

  explicit UnattendedRun(engine::Engine& engine);
  ~UnattendedRun();
  UnattendedRun(const UnattendedRun&) = delete;
  UnattendedRun& operator=(const UnattendedRun&) = delete;

  // The run's frame limit: the frames of kMaxSeconds.
  int64_t FrameLimit() const;
  // Once per frame, after the frame: asks for the quit once the group is over and settled.
  void Frame();
  // The group was played to its end (won or lost) and the lobby had settled.
  bool finished() const;
  // "unattended run: ..." with the levels, kills, rewards credited, game and wall time; or why
  // the run stopped short.
  std::string Account() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Framework
