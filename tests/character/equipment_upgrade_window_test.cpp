// In a real window (a display is needed; CI runs under xvfb-run): the shipped enhancement tab on
// the 720x1280 portrait screen, its two buy buttons in their own colours while the next level is
// affordable and grey while it is not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "character/Views/EquiptQianHuaView.h"
#include "data/Entity/EquipmentEntity.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowModule.h"
#include "engine/ui/UiSystem.h"
#include "tests/kit/Screenshot.h"
#include "CharacterWorld.h"

namespace {

class EquipmentUpgradeWindow : public charactertest::CharacterWorldTest {
 protected:
  void SetUp() override {
    if (!engine::platform::HasDisplay()) GTEST_SKIP() << "no display";
    CopyShipped("main/ui/EquiptQianHuaView.prefab");
    for (const char* fx : {"fx_tupolg_01", "fx_qianghuacg", "fx_23_UI_jueseshengji"}) CopyShipped(std::string("main/vfx/") + fx + ".prefab");
    SetUpCharacter();
    Player()->lvPlayer = 5;
    Framework::DataSource::LobbyDS::Instance()->MainEquipment()->ChangeEquipment(Item(2001));
    engine::SdlBackendOptions o;
    o.width = 720;
    o.height = 1280;
    backend = engine::platform::CreateWindowBackend(*engine, o);
    ASSERT_NE(backend, nullptr) << "the window did not open";
  }
  void TearDown() override { backend.reset(); }
  std::unique_ptr<engine::RenderBackend> backend;
};

TEST_F(EquipmentUpgradeWindow, TheBuyButtonsShowTheirColoursOrGrey) {
  struct Case {
    const char* what;
    int cultivation;  // the weapon's first level costs 10 cultivation
    bool coloured;
  };
  const Case cases[] = {{"affordable", 100, true}, {"short", 0, false}};
  // Button 0 (gold) and button 1 (blue), 290x104 centred 66 px above the bottom at x 195 and 525.
  const engine::Color gold(0xB8 / 255.0f, 0x86 / 255.0f, 0x2B / 255.0f, 1);
  const engine::Color blue(0x2B / 255.0f, 0x7A / 255.0f, 0xB8 / 255.0f, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player()->coinMagic = c.cultivation;
    auto tmpl = store->Load<engine::TemplateAsset>("assets/main/ui/EquiptQianHuaView");
    ASSERT_TRUE(tmpl && tmpl->doc);
    auto made = engine::Templates::Instantiate(tmpl->doc, "EquiptQianHuaView", canvasRoot.get());
    auto* view = made.root ? made.root->GetComponent<EquiptQianHuaView>() : nullptr;
    ASSERT_NE(view, nullptr);
    view->Init();
    engine->Step(30);
    const std::string path = testkit::TempPng("equipment_enhance");
    ASSERT_TRUE(backend->Draw(engine::UiSystem::Install(*engine).drawList(), path));
    testkit::Screenshot png;
    ASSERT_TRUE(png.Load(path)) << path;
    if (!getenv("KEEP_RENDERS")) std::remove(path.c_str());
    const int half = 290 * 104 / 2;
    if (c.coloured) {
      EXPECT_GT(png.Count(50, 14, 340, 118, gold, 12), half);
      EXPECT_GT(png.Count(380, 14, 670, 118, blue, 12), half);
    } else {
      EXPECT_LT(png.Count(50, 14, 340, 118, gold, 12), half / 10);
      EXPECT_LT(png.Count(380, 14, 670, 118, blue, 12), half / 10);
    }
    engine::Destroy(made.root);
    engine->Frame();
  }
}

}  // namespace
