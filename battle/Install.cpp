#include "battle/Install.h"

#include <memory>

#include "battle/BodyMask.h"
#include "battle/Manager/GameAppStatisticsManager.h"
#include "battle/Manager/GameModule.h"
#include "battle/Tags/AttackCameraTag.h"
#include "battle/Tags/SceneTags.h"
#include "battle/Views/AddPowerEffectView.h"
#include "battle/Views/BossPlayEffectView.h"
#include "battle/Views/HealthWarningView.h"
#include "battle/Views/ManualViews.h"
#include "battle/Views/StoryDialogView.h"
#include "battle/Views/GameJoystickView.h"
#include "battle/Views/KillAllEffectView.h"
#include "battle/Views/LianZhanView.h"
#include "battle/Views/MainGameView.h"
#include "battle/Views/SkillCountDownIcon.h"
#include "engine/template/Template.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Module/ModuleRegistry.h"

namespace Game::Scripts::Game::Manager {

void InstallBattle(engine::Engine& engine) {
  using Framework::Common::StartupStage;
  Framework::IInterface::ModuleRegistry::Of(engine).SetFactory(GameModule::kModuleId,
                                                               [] { return std::make_unique<GameModule>(); });
  engine::ComponentRegistry::Of(engine).Register<BodyMask>("BodyMask");
  Tags::RegisterSceneTags(engine);
  {  // The battle's views.
    auto& registry = engine::ComponentRegistry::Of(engine);
    registry.Register<UIViews::StoryDialog::StoryDialogView>("StoryDialogView");
    registry.Register<UIViews::BossPlayEffect::BossPlayEffectView>("BossPlayEffectView");
    registry.Register<UIViews::HealthWarning::HealthWarningView>("HealthWarningView");
    registry.Register<AddPowerEffectView>("AddPowerEffectView");
  }
  {  // The battle screen and the joystick (the actors bind the joystick to the lead, see there).
    auto& registry = engine::ComponentRegistry::Of(engine);
    registry.Register<UIViews::MainGameView>("MainGameView");
    registry.Register<UIViews::LianZhanView>("LianZhanView");
    registry.Register<UIViews::KillAllEffectView>("KillAllEffectView");
    registry.Register<UIViews::Joystick::GameJoystickView>("GameJoystickView");
  }
  auto& startup = Framework::Common::StartupSequence::Of(engine);
  // After the feature unlocks, in the module the application root has made by then.
  startup.Add(StartupStage::LobbyStart, "combat-power baseline", {.after = {"feature unlocks"}}, [] {
    auto* modules = Framework::IInterface::ModuleRegistry::Current();
    if (auto* game = modules ? modules->GetModule<GameModule>(GameModule::kModuleId) : nullptr) game->InitPower();
  });
  // The lifetime damage totals: read once the player data is loaded, before any battle can start.
  startup.Add(StartupStage::LobbyStart, "battle statistics", {.after = {"combat-power baseline"}}, [] {
    if (auto* statistics = GameAppStatisticsManager::Instance()) statistics->Init();
  });
  // The attack cameras.
  engine::ComponentRegistry::Of(engine).Register<Tags::AttackCameraTag>("AttackCameraTag");
  // Skill manual views.
  UIViews::InstallManualViews(engine);
}

}  // namespace Game::Scripts::Game::Manager
