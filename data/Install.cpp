#include "data/Install.h"

#include <string>
#include <vector>

#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/PlayerSoundVolumes.h"
#include "data/DataSource/StoreDamage.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlacementLastUIEntity.h"
#include "data/Entity/PlacementPlayerEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Manager/GameStatisticsManager.h"
#include "framework/Manager/UIManager.h"

namespace Framework::DataSource {

void InstallData(engine::Engine& engine) {
  // A claim waiting for a view that cannot open is settled without it.
  Manager::ViewOpenFailures::Of(engine).listeners.push_back([](const Manager::ShowViewEventArgs& request) {
    if (Ledger* ledger = Ledger::Existing()) ledger->ViewCannotOpen(request.UIName);
  });

  // The sound manager's volumes live in the player record.
  PlayerSoundVolumes::Install(engine);

  using Common::StartupStage;
  auto& startup = Common::StartupSequence::Of(engine);
  startup.Add(StartupStage::LobbyStart, "tutorial finished by goals", {}, [] {
    // A first personal goal past 408 means the tutorial is over.
    auto* ds = LobbyDS::Instance();
    auto* player = ds ? ds->mainPlayer() : nullptr;
    if (player && ds->mainQuest() && !ds->mainQuest()->myTargetList.empty() &&
        ds->mainQuest()->myTargetList.front().questId > 408)
      player->YinDaoNum = 100;
  });
  startup.Add(StartupStage::LobbyStart, "feature unlocks", {}, [] {
    auto* ds = LobbyDS::Instance();
    if (auto* unlocks = ds ? ds->functionOpenEntity() : nullptr) unlocks->InitFunction();
  });
  startup.Add(StartupStage::LobbyStart, "player id into the statistics snapshots", {}, [] {
    auto* ds = LobbyDS::Instance();
    auto* player = ds ? ds->mainPlayer() : nullptr;
    if (!player) return;
    if (auto* e = ds->lastUIEntity()) e->PlayerID = player->playerId;
    if (auto* e = ds->umInfoEntity()) e->PlayerID = player->playerId;
    if (auto* e = ds->placementEntity()) e->PlayerID = player->playerId;
  });
  // Told once the lobby's own data steps are done; the system tip stands on its own layer over
  // whatever screen a later step opens.
  startup.Add(StartupStage::LobbyStart, "damaged save data told",
              {.after = {"player id into the statistics snapshots"}}, [] {
                if (StoreDamage* damage = StoreDamage::Current()) damage->TellPlayer();
              });

  // The statistics snapshots and view openings, for the usage statistics below this layer.
  auto& stats = engine.GetOrAdd<Manager::StatisticsSnapshotSource>();
  stats.player = [] {
    auto* ds = LobbyDS::Existing();
    auto* e = ds ? ds->placementEntity() : nullptr;
    return e ? e->GetJSON() : std::vector<std::string>{};
  };
  stats.counters = [] {
    auto* ds = LobbyDS::Existing();
    auto* e = ds ? ds->umInfoEntity() : nullptr;
    return e ? e->GetJSON() : std::vector<std::string>{};
  };
  stats.viewShown = [](const std::string& name) {
    auto* ds = LobbyDS::Existing();
    if (auto* e = ds ? ds->umInfoEntity() : nullptr) e->ShowOpenUI(name);
  };
}

}  // namespace Framework::DataSource
