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
#include "lobby/Views/WarView.h"
#include "tests/kit/TestKit.h"
#include "LobbyWorld.h"

using engine::GameObject;

namespace {

struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 - 0.5f && o.x0 < x1 - 0.5f && y0 < o.y1 - 0.5f && o.y0 < y1 - 0.5f; }
};

Box BoxOf(const GameObject* go) {
  engine::Vector3 c[4];
  go->rectTransform()->GetWorldCorners(c);
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (auto& p : c) {
    b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
    b.y0 = std::min(b.y0, p.y), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// A text's own width: its preferred width placed by its alignment, not its whole rectangle.
Box TextBox(const engine::Text* t) {
  Box b = BoxOf(t->gameObject());
  const float w = std::min(b.x1 - b.x0, t->preferredWidth());
  const std::string align = t->alignment == engine::TextAnchor::MiddleRight ? "right"
                            : t->alignment == engine::TextAnchor::MiddleCenter ? "centre" : "left";
  if (align == "right") b.x0 = b.x1 - w;
  else if (align == "centre") b.x0 += (b.x1 - b.x0 - w) / 2, b.x1 = b.x0 + w;
  else b.x1 = b.x0 + w;
  return b;
}

void Collect(GameObject* go, std::vector<engine::Text*>& texts, std::vector<engine::Button*>& buttons) {
  if (!go->activeSelf()) return;
  if (auto* t = go->GetComponent<engine::Text>(); t && !t->text().empty()) texts.push_back(t);
  if (auto* b = go->GetComponent<engine::Button>()) buttons.push_back(b);
  for (size_t i = 0; i < go->childCount(); ++i) Collect(go->GetChild(i), texts, buttons);
}

class LobbyLayoutTest : public lobbytest::LobbyWorldTest {
 protected:
  void SetUp() override { LoadPlayer(); }
  GameObject* Shipped(const std::string& name) {
    std::ifstream in(std::string(GAME_ASSET_DIR) + "/main/ui/" + name + ".prefab");
    auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(in));
    auto made = engine::Templates::Instantiate(doc, name, canvasRoot.get());
    EXPECT_TRUE(made.error.empty()) << made.error;
    return made.root;
  }
};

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
    std::vector<engine::Text*> texts;
    std::vector<engine::Button*> buttons;
    Collect(root, texts, buttons);
    ASSERT_FALSE(texts.empty());
    for (size_t i = 0; i < texts.size(); ++i) {
      const Box a = TextBox(texts[i]);
      EXPECT_GE(a.x0, -0.5f) << texts[i]->text();
      EXPECT_LE(a.x1, 720.5f) << texts[i]->text();
      for (size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_FALSE(a.Overlaps(TextBox(texts[j]))) << texts[i]->text() << " / " << texts[j]->text();
      for (auto* b : buttons) {
        if (texts[i]->gameObject()->IsChildOf(b->gameObject()) || texts[i]->gameObject() == b->gameObject()) continue;
        EXPECT_FALSE(a.Overlaps(BoxOf(b->gameObject()))) << texts[i]->text() << " / " << b->gameObject()->name();
      }
    }
    engine::Destroy(root);
    engine->Frame();
  }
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
  const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  ASSERT_EQ(Delivered("OnStartGame").size(), 1u);
  EXPECT_EQ(Delivered("OnStartGame")[0], R"(OnStartGame {"Mode":0,"LevelId":10001})");
  EXPECT_LT(at("Player_RemoveModule"), at("OnStartGame"));
  EXPECT_LT(at("Main_HideTopAndBottom"), at("OnStartGame"));
  EXPECT_EQ(Player()->coinPower, power - 5);
}

}  // namespace

namespace {

TEST_F(LobbyLayoutTest, OnlyDebugBuildsOpenTheDeveloperConsoleFromTheCombatPower) {
  GameObject* root = Shipped("MainTopView");
  engine->Frame();
  auto* button = root->Find("Power")->GetComponent<engine::Button>();
#ifndef NDEBUG
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->Press());
  Drain();
  EXPECT_EQ(Delivered("Lobby_ShowGo").back(),
            R"(Lobby_ShowGo {"Layer":4,"UIName":"PropertyRegulatorView","ParentUIName":"","ModuleName":"main"})");
#else
  EXPECT_EQ(button, nullptr);
#endif
}

}  // namespace
