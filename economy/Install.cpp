#include "economy/Install.h"

#include "economy/Views/GongXiHuoDeiView.h"
#include "economy/Views/LiXianShouYiView.h"
#include "economy/Views/MoveEffect.h"
#include "engine/core/Engine.h"
#include "engine/template/Template.h"

namespace Game::Scripts::Economy {

void InstallEconomy(engine::Engine& engine) {
  auto& registry = engine::ComponentRegistry::Of(engine);
  registry.Register<GongXiHuoDeiView>("GongXiHuoDeiView");
  registry.Register<MoveEffect>("MoveEffect");
  registry.Register<LiXianShouYiView>("LiXianShouYiView");
}

}  // namespace Game::Scripts::Economy
