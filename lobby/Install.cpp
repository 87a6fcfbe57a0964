#include "lobby/Install.h"

#include <memory>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/template/Template.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "lobby/Items/DropItem.h"
#include "lobby/Items/ItemIcon.h"
#include "lobby/Views/EquiptTips.h"
#include "lobby/Views/GameFailedView.h"
#include "lobby/Views/GameOverView.h"
#include "lobby/Views/GamePauseView.h"
#include "lobby/Tutorial/HollowOutMask.h"
#include "lobby/Tutorial/ShouShiTip.h"
#include "lobby/Views/MainBottomView.h"
#include "lobby/Views/MainTopView.h"
#include "lobby/Views/RedTipView.h"
#include "lobby/Views/TipsDialogActions.h"
#include "lobby/Views/WarView.h"

namespace Game::Scripts::Game::UIViews {

namespace {
int TutorialStep() {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  return player ? player->YinDaoNum : -1;
}

void ShowOnLoadLayer(const char* view) {
  using Framework::Manager::ShowViewEventArgs;
  using Framework::Manager::UIRootLayer;
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->DispatchEvent(Framework::Events::Lobby_ShowGo, std::make_shared<ShowViewEventArgs>(UIRootLayer::Load, view, "main", ""));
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
  registry.Register<ItemIcon>("ItemIcon");
  registry.Register<DropItem>("DropItem");
  // The item tip and the battle flow's confirm dialogs.
  registry.Register<EquiptTips>("EquiptTips");
  InstallTipsDialogActions(engine);
  registry.Register<ShouShiTip>("ShouShiTip");
  registry.Register<HollowOutMask>("HollowOutMask");
  // The battle's result screens: victory, defeat and pause.
  registry.Register<GameOverView>("GameOverView");
  registry.Register<GameFailedView>("GameFailedView");
  registry.Register<GamePauseView>("GamePauseView");
  auto& startup = Framework::Common::StartupSequence::Of(engine);
  startup.Add(StartupStage::LobbyStart, 30, "opening comic", [] {
    if (TutorialStep() == 0) ShowOnLoadLayer("PianTouView");
  });
  startup.Add(StartupStage::LobbyStart, 40, "tutorial overlay", [] {
    const int step = TutorialStep();
    if (step >= 0 && step <= 34) ShowOnLoadLayer("ShouShiTipView");
  });
}

}  // namespace Game::Scripts::Game::UIViews
