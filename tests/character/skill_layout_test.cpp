// The shipped templates of the skill page, its school switch and the idle-income pop-ups on the
// 720x1280 portrait screen, filled for a player with a long name and large amounts: no text runs
// over another text or over a control it does not belong to, and every text stays on the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Launch/Startup.h"
#include "character/Views/SkillView.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "framework/Events.h"
#include "framework/Manager/UIManager.h"
#include "tests/kit/AssetWorld.h"
#include "tests/kit/LayoutBoxes.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::Manager::UIRootLayer;
using namespace layoutkit;

class SkillLayoutTest : public fwtest::AssetWorldTest {
 protected:
  SkillLayoutTest() : AssetWorldTest(&Framework::InstallGame) {
    for (const char* t : {"ui/Main_SkillView", "ui/ZengJiaTiLiView", "ui/BiGuanShouYiView", "ui/DoubleShouYiView",
                          "ui/TiaoXiView", "vfx/fx_skillsf", "vfx/fx_skill_jinzhan", "vfx/fx_skill_fuzhou"})
      CopyShipped(std::string("main/") + t + ".prefab");
    engine::Screen::SetSize(*engine, 720, 1280);
    engine::UiSystem::Install(*engine);
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    engine->clock().SetSimulatedLocal("2026-03-01T10:00:00");
    canvas = engine::GameObject::Create("Canvas", nullptr, true);
    canvas->SetLayer("UI");
    canvas->AddComponent<engine::Canvas>()->referenceResolution = {720, 1280};
    Framework::Manager::UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return canvas.get(); });
    std::ifstream in(std::string(GAME_ASSET_DIR) + "/Csv/csv.json");
    std::stringstream config;
    config << in.rdbuf();
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(config.str()));
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    LobbyDS::Instance()->InIt();
    auto* player = LobbyDS::Instance()->mainPlayer();
    player->lvPlayer = 199;
    player->coinMagic = 2000000000;
    LobbyDS::Instance()->skillData()->mDoubleEarningsTime = 90061 * 1000;
  }
  engine::GameObject* Open(const char* view, UIRootLayer layer) {
    Bus()->DispatchEvent(Framework::Events::Lobby_ShowGo,
                         std::make_shared<Framework::Manager::ShowViewEventArgs>(layer, view, "main", ""));
    engine->Step(90);  // past every pop-in
    const auto* m = Framework::Manager::UIManager::Instance()->Find(view);
    return m && m->UI ? m->UI.get() : nullptr;
  }
  // Every text of `root` on the screen clear of the others and of the controls it does not belong
  // to. The switch's label strip slides its far labels wholly off the screen: those are not seen.
  static void ExpectClear(engine::GameObject* root) {
    std::vector<engine::Text*> texts;
    std::vector<engine::Selectable*> controls;
    Collect(root, texts, controls);
    ASSERT_FALSE(texts.empty());
    const Box screen{0, 0, 720, 1280};
    std::erase_if(texts, [&](engine::Text* t) { return !TextBox(t).Overlaps(screen); });
    for (size_t i = 0; i < texts.size(); ++i) {
      const Box a = TextBox(texts[i]);
      EXPECT_GE(a.x0, -0.5f) << texts[i]->text();
      EXPECT_LE(a.x1, 720.5f) << texts[i]->text();
      EXPECT_GE(a.y0, -0.5f) << texts[i]->text();
      EXPECT_LE(a.y1, 1280.5f) << texts[i]->text();
      for (size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_FALSE(a.Overlaps(TextBox(texts[j]))) << texts[i]->text() << " / " << texts[j]->text();
      for (auto* c : controls) {
        auto* go = texts[i]->gameObject();
        if (go->IsChildOf(c->gameObject()) || go == c->gameObject()) continue;
        EXPECT_FALSE(a.Overlaps(BoxOf(c->gameObject()))) << texts[i]->text() << " / " << c->gameObject()->name();
      }
    }
  }
  engine::Ref<engine::GameObject> canvas;
};

TEST_F(SkillLayoutTest, NoTextRunsOverAnotherOnThePageOrThePopUps) {
  {
    SCOPED_TRACE("Main_SkillView");
    auto* page = Open("Main_SkillView", UIRootLayer::Content);
    ASSERT_NE(page, nullptr);
    ExpectClear(page);
    // The school switch, opened over the page, on its own.
    auto* view = page->GetComponent<SkillView>();
    view->OnClickChangeLead();
    engine->Step(30);
    ExpectClear(view->mSkillDialoge->gameObject());
    page->SetActive(false);
  }
  for (const char* name : {"ZengJiaTiLiView", "BiGuanShouYiView", "DoubleShouYiView", "TiaoXiView"}) {
    SCOPED_TRACE(name);
    auto* popUp = Open(name, UIRootLayer::Load);
    ASSERT_NE(popUp, nullptr);
    ExpectClear(popUp);
    popUp->SetActive(false);
  }
}

}  // namespace
