// The shipped lobby templates on the 720x1280 portrait screen: no text runs over another text or
// a control it does not belong to, and the chapter page's start button starts the first level
// through a real press.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "battle/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/Views/MainTopView.h"
#include "lobby/Views/WarView.h"
#include "tests/kit/TestKit.h"
#include "tests/kit/LayoutBoxes.h"
#include "LobbyWorld.h"

using engine::GameObject;

namespace {

using namespace layoutkit;





// Puts the shipped prefabs under the test canvas for a loaded player. SetUp loads the player
// first, so a test can change its fields before the view reads them; Shipped calls no view
// methods, so each test runs the view steps it needs itself.
class LobbyLayoutTest : public lobbytest::LobbyWorldTest {
 protected:
  void SetUp() override { LoadPlayer(); }
  // A failed instantiation is recorded without ending the test, so the returned root may be null
  // and has to be checked by the caller. A prefab that cannot be opened makes json::parse throw
  // instead.
  GameObject* Shipped(const std::string& name) {
    std::ifstream in(std::string(GAME_ASSET_DIR) + "/main/ui/" + name + ".prefab");
    auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(in));
    auto made = engine::Templates::Instantiate(doc, name, canvasRoot.get());
    EXPECT_TRUE(made.error.empty()) << made.error;
    return made.root;
  }
};

// The values fill the top bar: a long nickname, amounts of six and eight digits, and stamina 29,
// one below the cap of 30, which keeps the countdown visible.
TEST_F(LobbyLayoutTest, NoTextRunsOverAnotherTextOrAForeignControl) {
  Player()->playerName = "青衫客七个字的名";
  Player()->coinMagic = 123456;
  Player()->coinJade = 98765432;
  Player()->coinPower = 29;
  for (const char* name : {"MainTopView", "MainBottomView", "Main_WarView"}) {
    SCOPED_TRACE(name);
    GameObject* root = Shipped(name);
    ASSERT_NE(root, nullptr);
    if (auto* view = root->GetComponent<BaseView>()) {
      view->Load();
      view->Init();
      view->Show();
    }
    engine->Frame();
    ExpectTextsApart(root, false);
    // Destroyed, with a frame run, before the next template is built, so one page's texts are not
    // measured beside another's.
    engine::Destroy(root);
    engine->Frame();
  }
}

TEST_F(LobbyLayoutTest, TheTopBarDrawsANicknameWithMarkupAsTyped) {
  Player()->playerName = "<size=80><color=red>红</color>";
  GameObject* root = Shipped("MainTopView");
  ASSERT_NE(root, nullptr);
  auto* view = root->GetComponent<BaseView>();
  view->Load();
  view->Init();
  view->Show();
  engine->Frame();
  auto* name = root->FindByName("m_playerNameTxt")->GetComponent<engine::Text>();
  // The stored name is 29 characters long, tags included. Read as markup it would leave the single
  // glyph 红, which is why the width below tells the two cases apart.
  EXPECT_EQ(name->text(), Player()->playerName);
  // Drawn as plain text the tags take their own room, and the size tag changes nothing.
  EXPECT_GT(name->preferredWidth(), 10.0f * name->fontSize());
  EXPECT_LT(name->preferredHeight(), 2.0f * name->fontSize());
}

TEST_F(LobbyLayoutTest, TheChapterPagesStartButtonStartsTheFirstLevelOnce) {
  GameObject* root = Shipped("Main_WarView");
  auto* page = root->GetComponent<WarView>();
  page->Load();
  page->Init();
  page->SubscribeEvents();
  page->Show();
  engine->Frame();
  Drain();
  const int power = Player()->coinPower;
  delivered.clear();
  ASSERT_TRUE(engine::ui::PressPath("Canvas/Main_WarView/Levels/Viewport/Content/Item_0/Start"));
  for (int i = 0; i < 20; ++i) engine->Frame();
  Drain();
  std::vector<std::string> names;
  for (const auto& d : delivered) names.push_back(d.substr(0, d.find(' ')));
  // A name that was not delivered gives names.size(), which is larger than the index of
  // OnStartGame, so a missing teardown event fails the comparisons below just as a late one does.
  const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  ASSERT_EQ(Delivered("OnStartGame").size(), 1u);
  EXPECT_EQ(Delivered("OnStartGame")[0], R"(OnStartGame {"Mode":0,"LevelId":10001})");
  EXPECT_LT(at("Player_RemoveModule"), at("OnStartGame"));
  EXPECT_LT(at("Main_HideTopAndBottom"), at("OnStartGame"));
  EXPECT_EQ(Player()->coinPower, power - 5);
}

}  // namespace

namespace {

TEST_F(LobbyLayoutTest, OnlyBuildsWithTheDeveloperToolsOpenTheConsoleFromTheCombatPower) {
  GameObject* root = Shipped("MainTopView");
  engine->Frame();
  auto* button = root->Find("Power")->GetComponent<engine::Button>();
  auto* top = root->GetComponent<MainTopView>();
#if GAME_DEV_TOOLS
  ASSERT_NE(button, nullptr);
  // The view's reference has to be the very Button on the Power node, so that a press through
  // either one opens the console.
  EXPECT_EQ(top->m_consoleBtn.get(), button) << "the entrance a script presses";
  ASSERT_TRUE(button->Press());
  Drain();
  EXPECT_EQ(Delivered("Lobby_ShowGo").back(),
            R"(Lobby_ShowGo {"Layer":4,"UIName":"PropertyRegulatorView","ParentUIName":"","ModuleName":"main"})");
#else
  EXPECT_EQ(button, nullptr);
  EXPECT_EQ(top->m_consoleBtn.get(), nullptr);
#endif
}

}  // namespace
