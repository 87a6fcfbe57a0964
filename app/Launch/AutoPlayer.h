#pragma once
// The scripted player of `game --autoplay`: it plays through the real input path, as a person
// would. From the lobby it taps the chapter page's start button; in a battle it leaves the
// fighting to the automatic battle, and once the portal has risen it holds the joystick towards
// it until the lead walks in. At a group's end ("OnLeadSection") it taps the victory screen's
// claim, which leaves the battle; when the lead dies it taps the defeat screen's return. Without
// such a screen it leaves the battle as that screen's exit does.
#include <memory>

namespace engine {
class Engine;
}

namespace Framework {

// Arms the player on `engine`; `fromLobby` when no level was named on the command line. Call the
// returned step once per frame, before the frame runs.
class AutoPlayer {
 public:
  AutoPlayer(engine::Engine& engine, bool fromLobby);
  ~AutoPlayer();
  // The lobby's way into a battle is left to a script: the chapter page's start button is never
  // tapped; the tutorial, the battles and their result screens are played as before.
  void LeaveLobbyToScript();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  void Frame();

  // What the player taps on the defeat screen: the return to the lobby (the default) or the
  // revive by rewarded video.
  enum class OnDefeat { Return, Revive };
  void SetOnDefeat(OnDefeat choice);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Framework
