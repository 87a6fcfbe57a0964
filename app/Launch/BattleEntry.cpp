#include "app/Launch/BattleEntry.h"

#include <memory>
#include <string>

#include "battle/Define/EnterGameMode.h"
#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Events.h"
#include "engine/core/Engine.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Utilities/Logger.h"

namespace Framework {

// The lobby's bars load on their own after the start-up; one that arrives once the battle has
// hidden them would stand over the battle screen, so it is hidden as it comes.
constexpr int kBarWaitFrames = 600;

void HideLateBars(engine::Engine& engine) {
  auto* views = Manager::UIManager::Instance();
  if (!views || (views->mainTopView() && views->mMainBottomView())) return;
  struct Wait {
    uint64_t hook = 0;
    int frames = 0;
    int hidden = 0;  // bars seen and hidden so far
  };
  auto wait = std::make_shared<Wait>();
  wait->hook = engine.AddFrameHook(engine::FramePhase::Render, [&engine, wait] {
    auto* ui = Manager::UIManager::Instance();
    const int present = ui ? (ui->mainTopView() != nullptr) + (ui->mMainBottomView() != nullptr) : 0;
    if (present > wait->hidden) {
      ui->OnHideTopAndBottom();
      wait->hidden = present;
    }
    if (present == 2 || ++wait->frames >= kBarWaitFrames) engine.RemoveFrameHook(wait->hook);
  });
}

void InstallBattleEntry(engine::Engine& engine, int levelId, bool skip) {
  // Last of the lobby start-up, so the level opens over a lobby that is fully set up.
  Common::StartupSequence::Of(engine).Add(Common::StartupStage::LobbyStart, "battle from the command line",
                                          {.after = {"player snapshot in 5 s"}}, [&engine, levelId, skip] {
    auto* bus = Manager::EventManager::Instance();
    auto* ds = DataSource::LobbyDS::Existing();
    auto* player = ds ? ds->mainPlayer() : nullptr;
    if (!bus || !player) {
      Utilities::Logger::Error("--battle " + std::to_string(levelId) + ": no player data, the battle is not started");
      return;
    }
    using Game::Scripts::Define::EnterGameMode;
    bus->DispatchEvent(Events::Player_RemoveModule);
    player->wizardEntity.ResetHpValue();
    bus->DispatchEvent(Events::Main_HideTopAndBottom);
    bus->DispatchEvent(Events::OnStartGame, Game::Scripts::Game::EventArgs::StartGameEventArgs(
                                                skip ? EnterGameMode::Skip : EnterGameMode::Normal, levelId));
    HideLateBars(engine);
  });
}

}  // namespace Framework
