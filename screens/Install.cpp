#include "screens/Install.h"

#include "battle/Views/VictoryClaim.h"
#include "engine/template/Template.h"
#include "screens/Items/DropItem.h"
#include "screens/Items/EquiptTips.h"
#include "screens/Items/ItemIcon.h"
#include "screens/Items/ItemTips.h"
#include "screens/Items/PropertyItem.h"
#include "screens/Views/GameFailedView.h"
#include "screens/Views/GameOverView.h"
#include "screens/Views/GamePauseView.h"
#include "screens/Views/SystemTestInfo.h"
#include "screens/Views/TipsDialogActions.h"

namespace Game::Scripts::Game::UIViews {

void InstallScreens(engine::Engine& engine) {
  auto& registry = engine::ComponentRegistry::Of(engine);
  // Item cells, reward cells and the item tip that any cell opens.
  registry.Register<ItemIcon>("ItemIcon");
  registry.Register<DropItem>("DropItem");
  registry.Register<ItemTips>("ItemTips");
  registry.Register<EquiptTips>("EquiptTips");
  // Attribute rows: the item tip's and the character screens'.
  registry.Register<PropertyItem>("PropertyItem");
  registry.Register<PropertyCompItem>("PropertyCompItem");
  // The battle's result screens (victory, defeat, pause) and the confirm dialogs' handlers.
  registry.Register<GameOverView>("GameOverView");
  registry.Register<GameFailedView>("GameFailedView");
  registry.Register<GamePauseView>("GamePauseView");
  // The quest screen's information panel.
  registry.Register<SystemTestInfo>("SystemTestInfo");
  InstallTipsDialogActions(engine);
  // The victory's plain claim when its screen cannot make it.
  VictoryClaim::Of(engine).claimWithoutScreen = &GameOverView::ClaimWithoutScreen;
}

}  // namespace Game::Scripts::Game::UIViews
