#include "lobby/Install.h"

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/template/Template.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Manager/ViewKey.h"
#include "lobby/Tutorial/HollowOutMask.h"
#include "lobby/Tutorial/ShouShiTip.h"
#include "lobby/Views/MainBottomView.h"
#include "lobby/Views/MainTopView.h"
#include "lobby/Views/RedTipView.h"
#include "lobby/Views/WarView.h"

namespace Game::Scripts::Game::UIViews {

namespace {
// The first part of the opening, which a new player sees.
constexpr Framework::Manager::ViewKey kPianTouView{"PianTouView", "main", Framework::Manager::UIRootLayer::Load};

int TutorialStep() {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  return player ? player->YinDaoNum : -1;
}
}  // namespace

void InstallLobby(engine::Engine& engine) {
  using Framework::Common::StartupStage;
  auto& registry = engine::ComponentRegistry::Of(engine);
  registry.Register<MainTopView>("MainTopView");
  registry.Register<MainBottomView>("MainBottomView");
  registry.Register<RedTipView>("RedTipView");
  registry.Register<WarView>("WarView");
  registry.Register<ChangeLevelItemView>("ChangeLevelItemView");
  registry.Register<ShouShiTip>("ShouShiTip");
  registry.Register<HollowOutMask>("HollowOutMask");
  auto& startup = Framework::Common::StartupSequence::Of(engine);
  // Both read the tutorial step, which the data's step may have moved on to its end.
  startup.Add(StartupStage::LobbyStart, "opening comic", {.after = {"tutorial finished by goals"}}, [] {
    if (TutorialStep() == 0) Framework::Manager::ShowView(kPianTouView);
  });
  startup.Add(StartupStage::LobbyStart, "tutorial overlay", {.after = {"opening comic"}}, [] {
    const int step = TutorialStep();
    if (step >= 0 && step <= 34) Framework::Manager::ShowView(ShouShiTip::Key);
  });
}

}  // namespace Game::Scripts::Game::UIViews
