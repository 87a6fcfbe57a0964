#include "battle/Install.h"

#include <memory>

#include "battle/BodyMask.h"
#include "battle/Manager/GameModule.h"
#include "battle/Tags/AttackCameraTag.h"
#include "battle/Tags/SceneTags.h"
#include "battle/Views/AddPowerEffectView.h"
#include "battle/Views/BossPlayEffectView.h"
#include "battle/Views/HealthWarningView.h"
#include "battle/Views/ManualViews.h"
#include "battle/Views/StoryDialogView.h"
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
  auto& startup = Framework::Common::StartupSequence::Of(engine);
  // Step 1, GameAppLauncher::Init (the battle launcher), joins here with the battle flow; made
  // only now, so start-up's "OnGameAssetLoadComplete" never starts a battle load.
  startup.Add(StartupStage::LobbyStart, 70, "combat-power baseline", [] {
    auto* modules = Framework::IInterface::ModuleRegistry::Current();
    if (auto* game = modules ? modules->GetModule<GameModule>(GameModule::kModuleId) : nullptr) game->InitPower();
  });
  // The attack cameras.
  engine::ComponentRegistry::Of(engine).Register<Tags::AttackCameraTag>("AttackCameraTag");
  // Skill manual views.
  UIViews::InstallManualViews(engine);
}

}  // namespace Game::Scripts::Game::Manager
