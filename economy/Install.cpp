/*
 * Connects the economy's views to the engine: each view class is registered as a component under a
 * string name, and one step is added to the lobby start-up that pays a chest roll left over from
 * an earlier run. Registering creates no view here, and the start-up step only runs when its stage
 * is reached.
 */
#include "economy/Install.h"

#include "economy/Chests/ChestClaim.h"
#include "economy/Views/AwardItem.h"
#include "economy/Views/BaoXiangItem.h"
#include "economy/Views/BaoxiangAwardView.h"
#include "economy/Views/BaoxiangView.h"
#include "economy/Views/BiGuanShouYiView.h"
#include "economy/Views/DoubleShouYiView.h"
#include "economy/Views/GongXiHuoDeiView.h"
#include "economy/Views/LiXianShouYiView.h"
#include "economy/Views/MoveEffect.h"
#include "economy/Views/MyTargetView.h"
#include "economy/Views/QuestItemView.h"
#include "economy/Views/QuestView.h"
#include "economy/Views/SignInView.h"
#include "economy/Views/TiaoXiItem.h"
#include "economy/Views/TiaoXiView.h"
#include "economy/Views/ZengJiaTiLiView.h"
#include "engine/core/Engine.h"
#include "engine/template/Template.h"
#include "framework/Common/StartupSequence.h"

namespace Game::Scripts::Economy {

// The component registry and the start-up sequence are both looked up from the engine passed in,
// so the installation belongs to that engine. The strings are the keys of the registrations and
// don't follow a renamed class by themselves. The chest step needs the lobby's sundries to be
// there when it runs: without them ChestClaim::Take credits nothing and the roll stays stored.
void InstallEconomy(engine::Engine& engine) {
  auto& registry = engine::ComponentRegistry::Of(engine);
  registry.Register<GongXiHuoDeiView>("GongXiHuoDeiView");
  registry.Register<MoveEffect>("MoveEffect");
  registry.Register<LiXianShouYiView>("LiXianShouYiView");
  registry.Register<BaoxiangView>("BaoxiangView");
  registry.Register<BaoXiangItem>("BaoXiangItem");
  registry.Register<BaoxiangAwardView>("BaoxiangAwardView");
  registry.Register<AwardItem>("AwardItem");
  registry.Register<QuestView>("QuestView");
  registry.Register<QuestItemView>("QuestItemView");
  registry.Register<MyTargetView>("MyTargetView");
  registry.Register<SignInView>("SignInView");
  // Early in the lobby start-up, before its pop-ups show the currencies: a chest left unclaimed by
  // a quit or a kill is paid first.
  Framework::Common::StartupSequence::Of(engine).Add(Framework::Common::StartupStage::LobbyStart, "unclaimed chest roll",
                                                     {.after = {"battle launcher"}},
                                                     [] { ChestClaim::SettleUnclaimed(); });
  registry.Register<ZengJiaTiLiView>("ZengJiaTiLiView");
  registry.Register<BiGuanShouYiView>("BiGuanShouYiView");
  registry.Register<DoubleShouYiView>("DoubleShouYiView");
  registry.Register<TiaoXiView>("TiaoXiView");
  registry.Register<TiaoXiItem>("TiaoXiItem");
}

}  // namespace Game::Scripts::Economy
