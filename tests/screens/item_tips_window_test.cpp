// In a real window (a display is needed; CI runs under xvfb-run): the shipped item tip comparing a
// bag sword with the worn one on the 720x1280 portrait screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/Entity/EquipmentEntity.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/ui/UiSystem.h"
#include "framework/Events.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "screens/Items/TipsItemInfo.h"
#include "tests/kit/Screenshot.h"
#include "ScreensWorld.h"

namespace {

using Framework::Manager::UIRootLayer;

class ItemTipsWindow : public screenstest::ScreensWorldTest {
 protected:
  void SetUp() override {
    if (!engine::platform::HasDisplay()) GTEST_SKIP() << "no display";
    CopyShipped("main/ui/EquiptTips.prefab");
    std::string config = screenstest::kScreensConfig;
    const std::string weights = R"("attackPhys": 1, "hpTop": 1)";
    config.replace(config.find(weights), weights.size(), R"("attackPhys": 100, "hpTop": 100)");
    LoadPlayer(0, config.c_str());
    Framework::Manager::UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return canvasRoot.get(); });
    Framework::Manager::TipsManager::Instance()->AddEvent();
    engine::SdlBackendOptions o;
    o.width = 720;
    o.height = 1280;
    backend = engine::platform::CreateWindowBackend(*engine, o);
    ASSERT_NE(backend, nullptr) << "the window did not open";
  }
  void TearDown() override { backend.reset(); }
  std::unique_ptr<engine::RenderBackend> backend;
};

TEST_F(ItemTipsWindow, TheComparisonShowsBothPanelsApart) {
  Framework::DataSource::LobbyDS::Instance()->MainEquipment()->ChangeEquipment(Item(2001));
  auto info = std::make_shared<Game::Scripts::Game::UIViews::TipsItemInfo>(Item(2002), true);
  Bus()->DispatchEvent(Framework::Events::ShowItemTips, info);
  engine->Step(3);
  const std::string path = testkit::TempPng("item_tips");
  ASSERT_TRUE(backend->Draw(engine::UiSystem::Install(*engine).drawList(), path));
  testkit::Screenshot png;
  ASSERT_TRUE(png.Load(path)) << path;
  if (!getenv("KEEP_RENDERS")) std::remove(path.c_str());
  // The gold wear button of the bag sword's panel, on the left: 200x76, centred 136 above the
  // bottom of a 520.2 tall panel whose top stands 200 below the screen's top (rows counted from
  // the bottom: 1280 - 584 = 696).
  const engine::Color gold(0xB8 / 255.0f, 0x86 / 255.0f, 0x2F / 255.0f, 1);
  EXPECT_GT(png.Count(92, 668, 272, 724, gold, 12), 180 * 56 * 3 / 4);
  // The worn sword's panel on the right has none.
  EXPECT_LT(png.Count(448, 668, 628, 724, gold, 12), 50);
}

}  // namespace
