#pragma once
// Plays a `--script` (InputScript.h) through the real input path, one step after another:
// presses are taps at the control's screen centre through the raycast, drags are pointer events
// over a few frames, typing is a tap that focuses the field and the keys and text a keyboard
// sends. A covered control is therefore not pressed and a disabled one does what a finger would
// (nothing); both are logged. A step whose target cannot be found, or is not shown, within the
// grace ends the run: the player asks the engine to quit and reads as failed.
#include <memory>
#include <string>
#include <vector>

#include "app/Launch/InputScript.h"

namespace engine {
class Engine;
}

namespace Framework {

class ScriptPlayer {
 public:
  // How long a step waits for its target to appear and be shown (a view still loading or
  // popping in), in seconds of the frame loop's clock.
  static constexpr double kGraceSeconds = 2.0;
  // A drag moves to its end over this long and lifts when it has been held for kDragHold: held
  // past the joystick's rush limit (0.4 s), so a scripted drag walks and never rushes.
  static constexpr double kDragMove = 0.25;
  static constexpr double kDragHold = 0.5;

  ScriptPlayer(engine::Engine& engine, std::vector<ScriptStep> steps);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Call once after each frame.
  void Frame();

  bool done() const;
  // A step failed; failure() names its line and text and the reason.
  bool failed() const;
  const std::string& failure() const;
  // The line of the step under way (0 when done), for a run that ends first.
  int pendingLine() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Framework
