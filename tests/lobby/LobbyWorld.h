#pragma once
// A lobby world: the screens' world (tests/screens/ScreensWorld.h) with the lobby installed above
// the floor.
#include "lobby/Install.h"
#include "tests/screens/ScreensWorld.h"

namespace lobbytest {

inline const char* kLobbyConfig = screenstest::kScreensConfig;

class LobbyWorldTest : public screenstest::ScreensWorldTest {
 protected:
  LobbyWorldTest() : ScreensWorldTest(&InstallAll) {}

  static void InstallAll(engine::Engine& e) {
    Framework::InstallFramework(e);
    Game::Scripts::Game::UIViews::InstallScreens(e);
    Game::Scripts::Game::UIViews::InstallLobby(e);
  }
};

}  // namespace lobbytest
