/*
 * Makes the lobby's components available to templates by name, gives the other screens two
 * callbacks to the pointer overlay, and adds two ordered steps to the lobby start. The
 * registrations and callbacks are in place as soon as the call returns, while the step lambdas run
 * later, in the LobbyStart stage. Each lambda asks for the tutorial step when it runs, so the
 * comic and the overlay are chosen from the player's state at that moment and not at installation.
 */
#include "lobby/Install.h"

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/template/Template.h"
#include "framework/Common/DevTools.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Manager/UIManager.h"
#include "framework/Manager/ViewKey.h"
#include "lobby/Dungeon/EctypeGameView.h"
#include "lobby/Dungeon/EctypeResultViews.h"
#include "lobby/Dungeon/JianghuView.h"
#include "lobby/Dungeon/TowerView.h"
#include "lobby/Dungeon/ZhenMoDialogeView.h"
#include "lobby/Tutorial/HollowOutMask.h"
#include "lobby/Tutorial/NewFunctionView.h"
#include "lobby/Tutorial/PianTouItem.h"
#include "lobby/Tutorial/PianTouView.h"
#include "lobby/Tutorial/ShouShiTip.h"
#include "lobby/Views/ChangeSkillView.h"
#include "lobby/Views/MainBottomView.h"
#include "lobby/Views/MainTopView.h"
#include "lobby/Views/PropertyRegulatorView.h"
#include "lobby/Views/RedTipView.h"
#include "lobby/Views/WarView.h"
#include "screens/Tutorial/TutorialPointer.h"

namespace Game::Scripts::Game::UIViews {

namespace {
// Gives -1 when there is no data source or no player. Both start-up conditions below reject -1, so
// neither view opens then; 0 would open both.
int TutorialStep() {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  return player ? player->YinDaoNum : -1;
}
}  // namespace

void InstallLobby(engine::Engine& engine) {
  using Framework::Common::StartupStage;
  auto& registry = engine::ComponentRegistry::Of(engine);
  // The string is the name a template uses for the type, so a rename here has to be made in the
  // templates too.
  registry.Register<MainTopView>("MainTopView");
  registry.Register<MainBottomView>("MainBottomView");
  registry.Register<RedTipView>("RedTipView");
  registry.Register<WarView>("WarView");
  registry.Register<ChangeLevelItemView>("ChangeLevelItemView");
  registry.Register<ShouShiTip>("ShouShiTip");
  registry.Register<HollowOutMask>("HollowOutMask");
  registry.Register<NewFunctionView>("NewFunctionView");
  registry.Register<PianTouView>("PianTouView");
  registry.Register<PianTou2View>("PianTou2View");
  registry.Register<PianTou3View>("PianTou3View");
  registry.Register<PianTouItem>("PianTouItem");
  registry.Register<PianTou2Item>("PianTou2Item");
  registry.Register<PianTou3Item>("PianTou3Item");
  registry.Register<ChangeSkillView>("ChangeSkillView");
  // The console's template builds in every build (the asset check reads it); only builds with
  // the developer tools show it.
  registry.Register<PropertyRegulatorView>("PropertyRegulatorView");
  registry.Register<PropertyRegulatorItem>("PropertyRegulatorItem");
  // This is not a template function, so the branch is compiled even when it is not taken: its
  // names must exist in every build.
  if constexpr (!Framework::Common::kDevTools)
    Framework::Manager::WithheldViews::Of(engine).reasons[std::string(PropertyRegulatorView::Key.name)] =
        "the developer tools are not in this build";
  registry.Register<JianghuView>("JianghuView");
  registry.Register<JiangHuItem>("JiangHuItem");
  registry.Register<TowerView>("TowerView");
  registry.Register<TowerItem>("TowerItem");
  registry.Register<TowerIcon>("TowerIcon");
  registry.Register<ZhenMoDialogeView>("ZhenMoDialogeView");
  registry.Register<ZhenMoItem>("ZhenMoItem");
  registry.Register<EctypeGameView>("EctypeGameView");
  registry.Register<EctypeGameLostView>("EctypeGameLostView");
  registry.Register<EctypeSaoDangView>("EctypeSaoDangView");
  // The pointer overlay as the other screens ask for it.
  auto& pointer = TutorialPointer::Of(engine);
  // Captures nothing and looks the overlay up at each call, so it can be set before an overlay
  // exists. A hint sent while there is none is dropped, not kept for later.
  pointer.show = [](const PointerHint& h) {
    if (auto* tip = ShouShiTip::Instance())
      tip->ShowShouShi_Time(h.size, h.di_pos, h.tips_pos, h.text, h.button, h.hand, h.presses, h.delay);
  };
  pointer.close = [] {
    if (auto* tip = ShouShiTip::Instance()) tip->CloseView();
  };
  auto& startup = Framework::Common::StartupSequence::Of(engine);
  // Both read the tutorial step, which the data's step may have moved on to its end.
  startup.Add(StartupStage::LobbyStart, "opening comic", {.after = {"tutorial finished by goals"}}, [] {
    if (TutorialStep() == 0) Framework::Manager::ShowView(PianTouView::Key);
  });
  // The order hangs on the string "opening comic", which must equal the name given to the step
  // above.
  startup.Add(StartupStage::LobbyStart, "tutorial overlay", {.after = {"opening comic"}}, [] {
    const int step = TutorialStep();
    // Step 0 brings up the overlay as well as the comic, step 34 the overlay alone, step 35
    // neither.
    if (step >= 0 && step <= 34) Framework::Manager::ShowView(ShouShiTip::Key);
  });
}

}  // namespace Game::Scripts::Game::UIViews
