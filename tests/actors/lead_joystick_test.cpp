// The battle joystick as the lead meets it: the view the shipped template makes announces itself
// as an IGameJoystick, and the actions the movement layer binds run on a real drag and flick.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/Install.h"
#include "actors/Wizard/WizardMove.h"
#include "battle/Events.h"
#include "battle/Install.h"
#include "data/Install.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputQueue.h"
#include "engine/template/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Install.h"
#include "framework/Manager/EventManager.h"
#include "tests/kit/AssetWorld.h"

namespace {

// The install hook given to the fixture's base. It sets up the framework first, then data, battle
// and actors.
void InstallGame(engine::Engine& e) {
  Framework::InstallFramework(e);
  Framework::DataSource::InstallData(e);
  Game::Scripts::Game::Manager::InstallBattle(e);
  Game::Scripts::Game::InstallActors(e);
}

// Copies the shipped template into the test's assets so that the store can load it, and makes the
// screen the same size as the canvas's reference resolution, so that pointer positions and canvas
// units agree one to one.
class LeadJoystick : public fwtest::AssetWorldTest {
 protected:
  LeadJoystick() : fwtest::AssetWorldTest(&InstallGame) {
    CopyShipped("game/ui/MoveJoyView.prefab");
    engine::Screen::SetSize(*engine, 720, 1280);
    engine::UiSystem::Install(*engine);
  }
};

TEST_F(LeadJoystick, TheAnnouncedViewTakesTheLeadsActionsAndCallsThemOnADragAndAFlick) {
  auto* canvas = engine::GameObject::Create("GameCanvas", nullptr, true);
  canvas->SetLayer("UI");
  canvas->AddComponent<engine::Canvas>()->referenceResolution = {720, 1280};
  auto asset = store->Load<engine::TemplateAsset>("assets/game/ui/MoveJoyView");
  ASSERT_TRUE(asset && asset->doc);
  auto made = engine::Templates::Instantiate(asset->doc, "MoveJoyView", canvas);
  ASSERT_NE(made.root, nullptr) << made.error;

  Game::Scripts::Game::IGameJoystick* joystick = nullptr;
  // Registered before the engine steps, because the view announces itself during those steps and a
  // later listener would miss it.
  Bus()->AddListener(Framework::Events::GameJoystickReady, canvas, "ready",
                     [&](const Game::Scripts::Game::EventArgs::GameJoystickReadyEventArgs& e) {
                       // Gives null if the announced view is no joystick, and the assertion after
                       // the steps then fails.
                       joystick = dynamic_cast<Game::Scripts::Game::IGameJoystick*>(e.View.get());
                     });
  engine->Step(2);
  ASSERT_NE(joystick, nullptr) << "the view announces itself as a joystick the lead can bind";

  std::vector<std::string> calls;
  // The order of the arguments is rush, press, release, drag. The callbacks ignore the direction
  // and record just their names.
  joystick->BindActions([&](engine::Vector2) { calls.push_back("rush"); }, [&] { calls.push_back("press"); },
                        [&] { calls.push_back("release"); }, [&](engine::Vector2) { calls.push_back("drag"); });
  auto& input = engine->GetOrAdd<engine::InputQueue>();
  // A slow drag: steering, then a release.
  input.PushPointerDown(300, 400);
  engine->Step(1);
  input.PushPointerMove(300, 460);
  // Holding for 30 steps is what makes this a drag and not a flick; the second gesture lifts after
  // a single step.
  engine->Step(30);
  input.PushPointerUp(300, 460);
  engine->Step(1);
  // A flick: a rush instead of the release.
  input.PushPointerDown(300, 400);
  engine->Step(1);
  // 150 units sideways, let go one step later, so the stroke is both long and quick.
  input.PushPointerMove(450, 400);
  engine->Step(1);
  input.PushPointerUp(450, 400);
  engine->Step(1);
  // Both gestures begin with press and drag, and the ending alone differs. A single drag is
  // expected for the slow gesture although the pointer was held for 30 steps, so the action
  // follows moves and not frames.
  EXPECT_EQ(calls, (std::vector<std::string>{"press", "drag", "release", "press", "drag", "rush"}));
}

}  // namespace
