#pragma once
// A world for the character screen: the screens' world (tests/screens/ScreensWorld.h) with the
// character library installed above the floor, the shipped templates of the screen, a view
// manager placing views on the canvas, and a probe view standing in for tabs whose screens are
// built elsewhere.
#include <string>
#include <vector>

#include "character/Install.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Views/BaseView.h"
#include "screens/Tutorial/TutorialPointer.h"
#include "tests/screens/ScreensWorld.h"

namespace charactertest {

// A tab view that only counts its calls.
class ProbeTabView : public BaseView {
 public:
  int inits = 0;
  void Init() override { ++inits; }
  static const engine::FieldTable& Schema() {
    static const engine::FieldTable table = engine::FieldTable::Of<ProbeTabView>();
    return table;
  }
};

// The screens' configuration with rules for the three equipment tabs: enhance at player level 5,
// refine after the second level of chapter 1, re-roll never; the weapon slot's first enhance step
// costs 10 cultivation.
inline std::string CharacterConfig() {
  std::string config = screenstest::kScreensConfig;
  const std::string steps = R"("equipupList": [])";
  config.replace(config.find(steps), steps.size(),
                 R"("equipupList": [{"equipupId": 1, "nextID": 2, "lv": 0, "itemType": 10},
                                    {"equipupId": 2, "nextID": 0, "lv": 1, "itemType": 10, "itemId": 1003, "needNum": 10}])");
  const std::string anchor = R"({"coefId": "Function_Role", "param1": 0, "param2": 5},)";
  config.replace(config.find(anchor), anchor.size(),
                 anchor + R"(
    {"coefId": "Function_Forge", "param1": 0, "param2": 5},
    {"coefId": "Function_Refine", "param1": 10002, "param2": 0},
    {"coefId": "Function_Clear", "param1": 0, "param2": 0},)");
  return config;
}

class CharacterWorldTest : public screenstest::ScreensWorldTest {
 protected:
  CharacterWorldTest() : ScreensWorldTest(&InstallAll) {}

  static void InstallAll(engine::Engine& e) {
    Framework::InstallFramework(e);
    Game::Scripts::Game::UIViews::InstallScreens(e);
    Game::Scripts::Game::UIViews::InstallCharacter(e);
    engine::ComponentRegistry::Of(e).Register<ProbeTabView>("ProbeTabView");
  }

  // The player data over the character configuration, the views placed on the canvas.
  void SetUpCharacter(int level = 0) {
    config_ = CharacterConfig();
    LoadPlayer(level, config_.c_str());
    Framework::Manager::UIManager::Instance()->SetLayerContainers(
        [this](Framework::Manager::UIRootLayer) { return canvasRoot.get(); });
  }

  // A new engine over the same asset folder, furnished as at the start, nothing delivered yet.
  void Restart() {
    FreshWorld();
    screenstest::ScreensWorldTest::Furnish();
    delivered.clear();
  }

  // A probe template under a tab view's name.
  void WriteProbe(const std::string& viewName) {
    Write("assets/main/ui/" + viewName + ".prefab",
          R"({"name": ")" + viewName + R"(", "layer": "UI", "components": [{"type": "ProbeTabView"}]})");
  }

  std::string config_;
};

}  // namespace charactertest

namespace charactertest {

// What the screens asked of the tutorial's pointer overlay.
struct PointerRecord {
  struct Hint {
    std::string text;
    engine::Button* button = nullptr;
    int presses = 0;
    float delay = 0;
  };
  std::vector<Hint> shown;
  int closed = 0;

  void Install(engine::Engine& e) {
    auto& pointer = Game::Scripts::Game::UIViews::TutorialPointer::Of(e);
    pointer.show = [this](const Game::Scripts::Game::UIViews::PointerHint& h) {
      shown.push_back({h.text, h.button, h.presses, h.delay});
    };
    pointer.close = [this] { ++closed; };
  }
};

}  // namespace charactertest
