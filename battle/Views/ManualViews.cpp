/*
 * Registers the manual-skill view components with the engine's component registry under string
 * names and queues one startup step for the big-skill record. Registration takes effect at once,
 * while the record starts listening only when the lobby-start stage reaches its step, after the
 * battle statistics.
 */
#include "battle/Views/ManualViews.h"

#include "battle/Views/GameChangeMiJi.h"
#include "battle/Views/SkillCountDownIcon.h"
#include "battle/Views/SkillManualPanelView.h"
#include "battle/Views/SkillPlayEffectView.h"
#include "engine/core/Engine.h"
#include "engine/template/Template.h"
#include "framework/Common/StartupSequence.h"

namespace Game::Scripts::Game::UIViews {

// The queued step keeps a reference to the engine, so the engine has to outlive the startup
// sequence.
void InstallManualViews(engine::Engine& engine) {
  auto& registry = engine::ComponentRegistry::Of(engine);
  registry.Register<GameChangeMiJi>("GameChangeMiJi");
  registry.Register<GameChangeMiJiItem>("GameChangeMiJiItem");
  registry.Register<SkillCountDownIcon>("SkillCountDownIcon");
  registry.Register<SkillManualPanelView>("SkillManualPanelView");
  registry.Register<SkillPlayEffectView>("SkillPlayEffectView");
  // The banner is made on its first showing; the record listens from the lobby's start on.
  Framework::Common::StartupSequence::Of(engine).Add(
      Framework::Common::StartupStage::LobbyStart, "big-skill record",
      {.after = {"battle statistics"}, .before = {"player id into the statistics snapshots"}},
      [&engine] { LastBigSkill::Of(engine).Listen(); });
}

}  // namespace Game::Scripts::Game::UIViews
