#pragma once
// A stand-alone runner for a test scene: loads the configuration itself (keeping one already
// loaded), puts unit 1001 at the "Lead" of the scene's terrain, binds the scene's joystick to it
// and lets the camera rig follow it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "prototype/Wizard/WizardActor.h"

namespace engine {
class FieldTable;
}
namespace GameApp::Joy {
class GameJoystickMap;
}

namespace Game::Scripts::Wizard {

class MapRunControll : public engine::Component {
 public:
  static constexpr int kLeadUnit = 1001;
  static constexpr const char* kConfigPath = "Csv/csv";

  engine::Ref<engine::GameObject> preTerrain;
  engine::Ref<GameApp::Joy::GameJoystickMap> mJoystick;
  engine::Ref<engine::GameObject> mainCamera;
  engine::Ref<engine::GameObject> mainTerrain;
  engine::Ref<engine::GameObject> mainPlayerGo;
  std::shared_ptr<WizardActor> mainPlayer;
  float distance = 6;
  float rot = 4.712389f;
  float roll = 0.87266463f;

  static const engine::FieldTable& Schema();
  void Start() override;
  void Update() override;
  void OnDestroy() override { clearMap(); }
  void createMainActor();
  engine::Vector3 CameraPlace(engine::Vector3 lead) const;
  void clearMap();

 private:
  engine::Routine LoadConfig();
};

}  // namespace Game::Scripts::Wizard
