// The lobby's bars, the chapter screen and the level start: the top bar follows the currencies
// and the stamina countdown, the bottom bar's tabs lock, tip and route, red dots follow the data,
// and every start plays the pressed level in the mode its progress gives, charged once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "battle/Events.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "lobby/Events.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/SkillEntity.h"
#include "engine/core/GameObject.h"
#include "engine/template/Template.h"
#include "engine/ui/Toggle.h"
#include "framework/Manager/TipsManager.h"
#include "lobby/Views/MainBottomView.h"
#include "lobby/Views/MainTopView.h"
#include "lobby/Views/RedTipView.h"
#include "lobby/Views/StartLevelSequence.h"
#include "lobby/Views/WarView.h"
#include "LobbyWorld.h"

using engine::GameObject;
using nlohmann::json;

namespace {

// Builds one template node in the JSON shape Templates::Instantiate reads. The rect is the same
// for each node, 80x40 and centred on its parent, because these tests check texts, states and
// events rather than positions; callers vary the components and children.
json Node(const std::string& name, json components, json children = json::array()) {
  return {{"name", name},
          {"layer", "UI"},
          {"rect", {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pivot", {0.5, 0.5}}, {"pos", {0, 0}}, {"size", {80, 40}}}},
          {"components", components},
          {"children", children}};
}
json TextNode(const std::string& name) { return Node(name, {{{"type", "Text"}}}); }

// Shared base for the bar and page tests. Views are built from small templates written in code, so
// a test names just the nodes its view refers to. Player changes and presses send events, and the
// tests call Drain before they look at `delivered` or at a text that follows an event.
class LobbyViewsTest : public lobbytest::LobbyWorldTest {
 protected:
  void SetUp() override { LoadPlayer(); }

  // The document's own root name doubles as the template name. An instantiation error is recorded
  // but does not stop the test, and the callers use the returned root at once.
  GameObject* Make(const json& doc) {
    auto made = engine::Templates::Instantiate(std::make_shared<const json>(doc), doc["name"], canvasRoot.get());
    EXPECT_TRUE(made.error.empty()) << made.error;
    return made.root;
  }
  // The string values in the component entry are node paths from the template's root, such as
  // Power/Num for a text one level down. Renaming a node therefore means changing its path here
  // too. The bar subscribes before it is shown, so currency changes made after this call reach it.
  MainTopView* TopBar() {
    json doc = Node("MainTopView",
                    {{{"type", "MainTopView"}, {"m_playerPower", "Power/Num"}, {"m_playerXiuwei", "XiuWei"},
                      {"m_playerBaoshi", "LingYu"}, {"m_playerTili", "TiLi"}, {"m_powerTimer", "Timer"},
                      {"m_addBtn", "Add"}, {"m_playerHeadImg", "Head"}}},
                    {TextNode("m_playerNameTxt"), Node("Power", json::array(), {TextNode("Num")}), TextNode("XiuWei"),
                     TextNode("LingYu"), TextNode("TiLi"), TextNode("Timer"),
                     Node("Add", {{{"type", "Image"}}, {{"type", "Button"}}}),
                     Node("Head", {{{"type", "Image"}}, {{"type", "Button"}}})});
    auto* view = Make(doc)->GetComponent<MainTopView>();
    view->SubscribeEvents();
    view->Show();
    return view;
  }
  // The path must lead to a node that carries a Text, as neither lookup is checked.
  std::string TextOf(GameObject* root, const char* path) { return root->Find(path)->GetComponent<engine::Text>()->text(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  // Each entry is the event name followed by its JSON payload, so tests search it for the tip's
  // wording instead of comparing the whole string.
  std::vector<std::string> Tips() const { return Delivered("Lobby_SystemTips"); }
  std::vector<std::string> Starts() const { return Delivered("OnStartGame"); }
};

TEST_F(LobbyViewsTest, TheTopBarFollowsEveryCurrencyChangeAndTheStaminaCountdown) {
  Player()->playerName = "青衫客";
  auto* bar = TopBar();
  GameObject* root = bar->gameObject();
  EXPECT_EQ(TextOf(root, "m_playerNameTxt"), "青衫客");
  // 123456 is shown in units of 万 rounded to two decimals (12.3456 becomes 12.35), while 99999 is
  // still written out in full. A jade balance of 2100000000, which still fits an int, is expected
  // to leave its text empty.
  struct Case {
    int magic, jade, power;
    const char* magicText;
    const char* jadeText;
    const char* powerText;
  } cases[] = {{123456, 99999, 30, "12.35万", "99999", "30"}, {5, 2100000000, 29, "5", "", "29"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.magicText);
    // The fields are zeroed directly and then raised through the Add methods, so each balance
    // equals the case's value and the bar learns of it through the change event. The last case
    // leaves stamina at 29, which the countdown steps below depend on.
    Player()->coinMagic = 0;
    Player()->coinJade = 0;
    Player()->coinPower = 0;
    Player()->AddCoinMagic(c.magic);
    Player()->AddCoinJade(c.jade);
    Player()->AddCoinPower(c.power);
    Drain();
    EXPECT_EQ(TextOf(root, "XiuWei"), c.magicText);
    EXPECT_EQ(TextOf(root, "LingYu"), c.jadeText);
    EXPECT_EQ(TextOf(root, "TiLi"), c.powerText);
  }
  // 29 of a cap of 30: the countdown shows the remaining time; at the cap it hides.
  EXPECT_FALSE(bar->isHideTime());
  // The time is in milliseconds: 299000 is 299 seconds, or 4 minutes 59. A full 3600000 switches
  // to the hour wording, and zero reads 00:00 without hiding the timer, because stamina is still
  // below the cap.
  Sundry()->addPlayerPowerTime = 299000;
  Frames(1);
  EXPECT_EQ(TextOf(root, "Timer"), "04:59");
  Sundry()->addPlayerPowerTime = 3600000;
  Frames(1);
  EXPECT_EQ(TextOf(root, "Timer"), "1小时");
  Sundry()->addPlayerPowerTime = 0;
  Frames(1);
  EXPECT_EQ(TextOf(root, "Timer"), "00:00");
  // 29 + 1 reaches the cap of 30, and it is this, not the timer running out, that hides the
  // countdown.
  Player()->AddCoinPower(1);
  Drain();
  EXPECT_TRUE(bar->isHideTime());
  EXPECT_FALSE(root->Find("Timer")->activeSelf());
  // Hidden, the bar no longer follows; shown again it catches up.
  Player()->coinJade = 0;
  // Writing the field directly needs an explicit redraw. It puts a known 0 on the bar, so the
  // change to 1 made while unsubscribed can be told apart from the old text.
  bar->UpdateUI();
  bar->UnSubscribeEvents();
  Player()->AddCoinJade(1);
  Drain();
  EXPECT_EQ(TextOf(root, "LingYu"), "0");
  bar->SubscribeEvents();
  bar->Show();
  EXPECT_EQ(TextOf(root, "LingYu"), "1");
  // The plus button opens stamina by video.
  ASSERT_TRUE(root->Find("Add")->GetComponent<engine::Button>()->Press());
  Drain();
  EXPECT_EQ(Delivered("Lobby_ShowGo").back(),
            R"(Lobby_ShowGo {"Layer":4,"UIName":"ZengJiaTiLiView","ParentUIName":"","ModuleName":"main"})");
}

// Adds a bottom bar with five tabs in one toggle group and a RedTipView on the same root. Tab
// indexes match the bar's currentId, with 2 being the chapter page.
class BottomBarTest : public LobbyViewsTest {
 protected:
  // Runs Load, Init, SubscribeEvents and Show, then one frame. Show already opens the chapter
  // page, so tests that look at later events drain and clear `delivered` first.
  MainBottomView* BottomBar() {
    json toggles = json::array();
    json refs = json::array();
    const char* names[] = {"Tab0", "Tab1", "Tab2", "Tab3", "Tab4"};
    for (const char* n : names) {
      // Both targetGraphic and group are paths from the template's root, not from the tab's own
      // node. The shared group is the ToggleGroup on Tabs.
      toggles.push_back(Node(n, {{{"type", "Image"}}, {{"type", "Toggle"}, {"targetGraphic", std::string("Tabs/") + n}, {"group", "Tabs"}}}));
      refs.push_back(std::string("Tabs/") + n);
    }
    json doc = Node("MainBottomView",
                    {{{"type", "MainBottomView"}, {"m_toggleList", refs}, {"m_moveIcon", "Move"},
                      {"m_moveSprite", {"left", "mid", "right"}}, {"m_returnBtn", "Return/Btn"}, {"m_returnObj", "Return"},
                      {"m_TransformList", json::array()}, {"m_txtList", json::array()}},
                     {{"type", "RedTipView"}, {"redTip_skill", "Tabs/Tab0/Dot"}, {"redTip_player", "Tabs/Tab1/Dot"},
                      {"redTip_bx", "Tabs/Tab4/Dot"}}},
                    {Node("Tabs", {{{"type", "ToggleGroup"}}}, toggles), Node("Move", {{{"type", "Image"}}}),
                     Node("Return", json::array(), {Node("Btn", {{{"type", "Image"}}, {{"type", "Button"}}})})});
    // Dots go under tabs 0, 1 and 4, the three that the RedTipView entry refers to. children[0] is
    // the Tabs node, so this line depends on it staying first in the document.
    for (int i : {0, 1, 4}) doc["children"][0]["children"][i]["children"] = {Node("Dot", {{{"type", "Image"}}})};
    auto* view = Make(doc)->GetComponent<MainBottomView>();
    view->Load();
    view->Init();
    view->SubscribeEvents();
    view->Show();
    Frames(1);
    return view;
  }
  engine::Toggle* Tab(MainBottomView* bar, int i) { return bar->m_toggleList[static_cast<size_t>(i)].get(); }
  // Reads the lock state from the tab's target graphic, which has to be an Image for the cast to
  // succeed.
  bool Grey(MainBottomView* bar, int i) { return dynamic_cast<engine::Image*>(Tab(bar, i)->targetGraphic.get())->grey; }
  // Valid for tabs 0, 1 and 4 only, since the other two have no Dot node.
  bool Dot(MainBottomView* bar, int i) { return Tab(bar, i)->gameObject()->Find("Dot")->activeSelf(); }
};

TEST_F(BottomBarTest, TheFirstShowOpensTheChapterPageWithTheIndicatorInTheMiddle) {
  auto* bar = BottomBar();
  Drain();
  EXPECT_EQ(bar->currentId(), 2);
  EXPECT_EQ(Delivered("Lobby_ShowGo")[0], R"(Lobby_ShowGo {"Layer":0,"UIName":"Main_WarView","ParentUIName":"","ModuleName":"main"})");
  EXPECT_FLOAT_EQ(bar->m_moveIcon->gameObject()->rectTransform()->anchoredPosition().x, 407.0f);
  EXPECT_EQ(bar->m_moveIcon->sprite(), "mid");
  EXPECT_EQ(Player()->vct_list.size(), 5u);
  bar->UnSubscribeEvents();
  // A second Init must leave the list at five entries, one per tab, rather than append five more.
  bar->Init();
  EXPECT_EQ(Player()->vct_list.size(), 5u) << "the positions are taken once per player";
}

TEST_F(BottomBarTest, EachTabLocksTipsAndOpensItsPageAsItsFeatureAllows) {
  auto* bar = BottomBar();
  Drain();
  delivered.clear();
  // A new player: level 0, the first level. Every tab but the chapters is locked and grey.
  for (int i : {0, 1, 3, 4}) EXPECT_TRUE(Grey(bar, i)) << i;
  EXPECT_FALSE(Grey(bar, 2));
  struct Case {
    int tab;
    const char* tip;
  } locked[] = {{0, "角色等级达到3级解锁"},
                {1, "角色等级达到5级解锁"},
                {3, "通过主线关卡第2章-第1关解锁"},
                {4, "通过主线关卡第1章-第2关解锁"}};
  for (const auto& c : locked) {
    SCOPED_TRACE(c.tab);
    delivered.clear();
    // Switching a locked tab on is answered by selecting tab 2 again with exactly one tip. The
    // page is neither closed nor scrolled: 0.5 is the place of tab 2 on the range 0 to 4.
    Tab(bar, c.tab)->SetIsOn(true);
    Drain();
    EXPECT_EQ(bar->currentId(), 2);
    EXPECT_TRUE(Tab(bar, 2)->isOn());
    ASSERT_EQ(Tips().size(), 1u);
    EXPECT_NE(Tips()[0].find(c.tip), std::string::npos) << Tips()[0];
    EXPECT_EQ(CountOf("Lobby_CloseDialog"), 0u) << "the chapter page stays";
    EXPECT_FLOAT_EQ(bar->scrollpercentx(), 0.5f);
  }
  // Level 5 opens the skill and character tabs; a feature flag opens the chests.
  Player()->lvPlayer = 5;
  // The flag alone unlocks tab 4, although the level its tip names has not been cleared. Level and
  // flag are plain fields, so the event dispatched next is what has the bar look at the locks
  // again. Tab 3 waits for chapter 2 and stays grey.
  Framework::DataSource::LobbyDS::Instance()->functionOpenEntity()->Function_Shop = true;
  Bus()->DispatchEvent(Framework::Events::UpJhAndBxCanUse);
  Drain();
  for (int i : {0, 1, 4}) EXPECT_FALSE(Grey(bar, i)) << i;
  EXPECT_TRUE(Grey(bar, 3));
  delivered.clear();
  Tab(bar, 4)->SetIsOn(true);
  Drain();
  EXPECT_EQ(bar->currentId(), 4);
  EXPECT_EQ(Delivered("Lobby_CloseDialog")[0], R"(Lobby_CloseDialog {"IsDispose":false,"Layer":0,"UIName":"Main_WarView"})");
  EXPECT_EQ(Delivered("Lobby_ShowGo")[0], R"(Lobby_ShowGo {"Layer":0,"UIName":"Main_BaoxiangView","ParentUIName":"","ModuleName":"main"})");
  EXPECT_EQ(bar->m_moveIcon->sprite(), "right");
  // Routing events select their tabs; the character route picks the screen's first sub-tab.
  auto* quests = Framework::DataSource::LobbyDS::Instance()->mainQuest();
  // With both flags set, the route takes sub-tab 2 and clears time_qianghua alone; time_xilian
  // keeps its value.
  quests->time_qianghua = quests->time_xilian = true;
  Bus()->DispatchEvent(Framework::Events::Go_Player);
  Drain();
  EXPECT_EQ(bar->currentId(), 1);
  EXPECT_EQ(Framework::Manager::TipsManager::Instance()->uiDefaultIndex, 2);
  EXPECT_FALSE(quests->time_qianghua);
  EXPECT_TRUE(quests->time_xilian);
  Bus()->DispatchEvent(Framework::Events::Go_JiangHu);  // still locked: snaps back with its tip
  Drain();
  EXPECT_EQ(bar->currentId(), 1);
}

TEST_F(BottomBarTest, TheDecompositionPageShowsTheReturnBarAndReturningDestroysIt) {
  auto* bar = BottomBar();
  Drain();
  delivered.clear();
  // Returning from the page moves step 29 on to 30 and sends one YinDao event, which the end of
  // the test checks.
  Player()->YinDaoNum = 29;
  Bus()->DispatchEvent(Framework::Events::Player_OpenFenjieView);
  Drain();
  EXPECT_TRUE(bar->returnBarShown());
  EXPECT_EQ(Delivered("Lobby_ShowGo")[0],
            R"(Lobby_ShowGo {"Layer":0,"UIName":"EquiptFenjieView","ParentUIName":"Main_WarView","ModuleName":"main"})");
  delivered.clear();
  ASSERT_TRUE(bar->m_returnBtn->Press());
  Drain();
  EXPECT_FALSE(bar->returnBarShown());
  // The decomposition page is closed with IsDispose true, whereas a tab switch closes the page it
  // leaves with false.
  EXPECT_EQ(Delivered("Lobby_CloseDialog")[0], R"(Lobby_CloseDialog {"IsDispose":true,"Layer":0,"UIName":"EquiptFenjieView"})");
  EXPECT_EQ(Delivered("Lobby_ShowGo")[0], R"(Lobby_ShowGo {"Layer":0,"UIName":"Main_WarView","ParentUIName":"","ModuleName":"main"})");
  EXPECT_EQ(Player()->YinDaoNum, 30);
  EXPECT_EQ(CountOf("YinDao"), 1u);
}

// Follows one dot through its states: the cause appears, the tab is opened and the dot counts as
// seen, more currency changes nothing, and it returns only after the cause has gone away and come
// back.
TEST_F(BottomBarTest, RedDotsFollowTheDataAndStayHiddenOnceSeenUntilTheirCauseReturns) {
  Player()->lvPlayer = 5;  // the character tab opens at 5; level 6 costs 100 cultivation
  Framework::DataSource::LobbyDS::Instance()->functionOpenEntity()->Function_Shop = true;
  auto* bar = BottomBar();
  Drain();
  EXPECT_FALSE(Dot(bar, 1));
  EXPECT_FALSE(Dot(bar, 4)) << "a chest tab opened by its flag alone gets no dot";
  Player()->AddCoinMagic(100);
  Drain();
  EXPECT_TRUE(Dot(bar, 1)) << "decided again on the currency change";
  Tab(bar, 1)->SetIsOn(true);
  Drain();
  EXPECT_FALSE(Dot(bar, 1));
  Player()->AddCoinMagic(1);
  Drain();
  EXPECT_FALSE(Dot(bar, 1)) << "seen, and its cause has not gone";
  // 100 + 1 - 101 brings back the starting balance, too little for level 6. The Drain before the
  // next gain lets the views handle that drop by itself; it is what ends the seen state.
  Player()->CutCoinMagic(101);
  Drain();
  Player()->AddCoinMagic(100);
  Drain();
  EXPECT_TRUE(Dot(bar, 1)) << "the cause went and came back";
}

// Tests around the chapter page and the start sequence behind it. Progress sets the current tower
// row; when it is called before Page, the carousel is built for that row.
class StartTest : public LobbyViewsTest {
 protected:
  // The template holds just the three texts the page writes to. Cells are reached through levels()
  // and presses are made by calling OnEnterGame, so no buttons are needed here.
  WarView* Page() {
    json doc = Node("Main_WarView", {{{"type", "WarView"}, {"m_towerTxt", "Tower"}, {"m_currentLevelText", "Level"}, {"m_titleTxt", "Title"}}},
                    {TextNode("Tower"), TextNode("Level"), TextNode("Title")});
    auto* view = Make(doc)->GetComponent<WarView>();
    view->Init();
    view->SubscribeEvents();
    view->Show();
    return view;
  }
  const Framework::DataConfig::CsvTower* Row(int id) {
    return Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->GetDataById(id);
  }
  void Progress(int id) { Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->SetCurrentLevelValue(id); }
};

TEST_F(StartTest, TheChapterScreenShowsTheLevelsUpToTheCurrentOneAndStartsThePressedLevel) {
  Progress(10003);  // the second row of level 2 of chapter 1 (of three levels)
  auto* page = Page();
  ASSERT_EQ(page->levels().size(), 2u);
  // The carousel has one cell per level, holding that level's first row: 10001 and 10002. Progress
  // is at 10003, the second row of the second level, so leveId differs from the cell's towerId
  // while the cost still comes from 10002.
  EXPECT_EQ(page->levels()[1]->towerId, 10002);
  EXPECT_EQ(TextOf(page->gameObject(), "Level"), "2/3");
  EXPECT_EQ(TextOf(page->gameObject(), "Title"), "青云山");
  EXPECT_EQ(Player()->leveId, 10003);
  EXPECT_EQ(Player()->needVitality, 6) << "the cost of the level's first row";

  // Starting the current level uses Mode 0 and resumes at row 10003 for 6 stamina (20 - 6 = 14).
  // An earlier level uses Mode 1 and its own first row, 10001, for 5 (20 - 5 = 15). Refused starts
  // leave the stamina as it was.
  struct Case {
    const char* name;
    int select;  // carousel cell dragged to, -1 none
    int press;   // cell whose start button is pressed, -1 the selection
    int power;
    int bag;
    const char* start;  // the OnStartGame payload, "" none
    int powerAfter;
    const char* tip;
  } cases[] = {
      {"the current level, not dragged", -1, -1, 20, 0, R"({"Mode":0,"LevelId":10003})", 14, "体力 -6"},
      {"dragged back to the current level", 0, 1, 20, 0, R"({"Mode":0,"LevelId":10003})", 14, "体力 -6"},
      {"an earlier level replayed", -1, 0, 20, 0, R"({"Mode":1,"LevelId":10001})", 15, "体力 -5"},
      {"the pressed cell, not the selection", 1, 0, 20, 0, R"({"Mode":1,"LevelId":10001})", 15, "体力 -5"},
      {"exactly enough stamina", -1, 1, 6, 0, R"({"Mode":0,"LevelId":10003})", 0, "体力 -6"},
      {"one short", -1, 1, 5, 0, "", 5, "体力不足提示"},
      {"a bag of 120 starts", -1, 1, 20, 120, R"({"Mode":0,"LevelId":10003})", 14, "体力 -6"},
      {"a bag of 121 is full", -1, 1, 20, 121, "", 20, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The page is reused for each case, so Init runs again to keep a drag from the previous case
    // out of the next one.
    page->Init();
    Player()->coinPower = c.power;
    // Zeroed so that the 300000 checked after a start, five minutes in milliseconds, must come
    // from this case.
    Sundry()->addPlayerPowerTime = 0;
    // Clone runs once and assign repeats its result. Only the number of entries matters here: 120
    // still starts, 121 does not.
    Bag()->GetAllItemList().assign(static_cast<size_t>(c.bag), Item(2001)->Clone());
    delivered.clear();
    if (c.select >= 0) page->EndDragItem(c.select);
    // A null cell means the start uses the carousel's selection; a given cell wins over it, as in
    // the case that drags to 1 but presses 0 and starts 10001.
    page->OnEnterGame(c.press >= 0 ? page->levels()[static_cast<size_t>(c.press)] : nullptr);
    Frames(20);
    Drain();
    if (*c.start) {
      ASSERT_EQ(Starts().size(), 1u);
      EXPECT_EQ(Starts()[0], std::string("OnStartGame ") + c.start);
      const auto order = std::vector<std::string>{Delivered("Player_RemoveModule").size() ? "ok" : "missing",
                                                  Delivered("Main_HideTopAndBottom").size() ? "ok" : "missing"};
      EXPECT_EQ(order, (std::vector<std::string>{"ok", "ok"}));
      EXPECT_EQ(Sundry()->addPlayerPowerTime, 300000u) << "the refill countdown starts below the cap";
    } else {
      EXPECT_TRUE(Starts().empty());
      EXPECT_EQ(CountOf("Main_HideTopAndBottom"), 0u) << "nothing is torn down";
    }
    EXPECT_EQ(Player()->coinPower, c.powerAfter);
    if (*c.tip) {
      ASSERT_FALSE(Tips().empty());
      EXPECT_NE(Tips().back().find(c.tip), std::string::npos) << Tips().back();
    }
    if (c.bag > 120) {
      EXPECT_EQ(Delivered("Lobby_ShowGo").back(),
                R"(Lobby_ShowGo {"Layer":4,"UIName":"CommonHintView","ParentUIName":"","ModuleName":"main"})");
      auto hint = Framework::Manager::TipsManager::Instance()->mHintInfo;
      ASSERT_TRUE(hint);
      EXPECT_EQ(hint->sInfo, "背包空间太小了，分解一下装备吧！");
      EXPECT_FALSE(hint->isShowCanconel);
      // Confirming the hint sends the event that BottomBarTest shows opening the decomposition
      // page, so a full bag leads straight to the place where it can be emptied.
      hint->confirmAction();
      Drain();
      EXPECT_EQ(CountOf("Player_OpenFenjieView"), 1u);
    }
  }
}

TEST_F(StartTest, StaminaShortOpensTheVideoOfferWhileOffersRemain) {
  auto* page = Page();
  auto* skills = Framework::DataSource::LobbyDS::Instance()->skillData();
  // Stamina 4 is below the first level's cost of 5 in both rounds. With 9 offers used one more is
  // made; with 10 the start is still refused but no window opens.
  for (int used : {9, 10}) {
    skills->mPlayerPowerTime = used;
    Player()->coinPower = 4;
    delivered.clear();
    page->OnEnterGame();
    Drain();
    EXPECT_EQ(CountOf("Lobby_ShowGo"), used <= 9 ? 1u : 0u) << used;
    EXPECT_TRUE(Starts().empty());
  }
}

TEST_F(StartTest, ADungeonStartIsNormalAndFreeAndARefusedChargeStartsNothing) {
  Progress(10001);
  Player()->coinPower = 3;
  Sundry()->isFuBenGame = true;
  Player()->leveId = 10001;  // even a dungeon start at the progress's id takes the dungeon branch
  // The dungeon start succeeds with 3 stamina and takes none. It also clears isFuBenGame, so the
  // second call below is an ordinary charged start.
  EXPECT_TRUE(Game::Scripts::Game::UIViews::StartLevelSequence(Game::Scripts::Game::UIViews::StaminaRule::RefuseWhenShort));
  Drain();
  EXPECT_EQ(Starts().back(), R"(OnStartGame {"Mode":0,"LevelId":10001})");
  EXPECT_FALSE(Sundry()->isFuBenGame);
  EXPECT_EQ(Player()->coinPower, 3);
  // A charged start the balance cannot pay is refused before anything is torn down.
  delivered.clear();
  // 5 needed against 3 held: the call returns false, sends no Player_RemoveModule and leaves the
  // balance untouched.
  Player()->needVitality = 5;
  EXPECT_FALSE(Game::Scripts::Game::UIViews::StartLevelSequence(Game::Scripts::Game::UIViews::StaminaRule::RefuseWhenShort));
  Drain();
  EXPECT_TRUE(Starts().empty());
  EXPECT_EQ(CountOf("Player_RemoveModule"), 0u);
  EXPECT_EQ(Player()->coinPower, 3);
}

TEST_F(StartTest, AClearedGroupMovesTheCarouselOnAndCountsForTheQuests) {
  auto* page = Page();
  ASSERT_EQ(page->levels().size(), 1u);
  EXPECT_EQ(TextOf(page->gameObject(), "Level"), "1/3");
  // Progress is moved before the event goes out, so the page finds row 10002 when it reacts and
  // lists two levels. The event itself carries the cleared row, 10001.
  Progress(10002);
  auto row = std::make_shared<Game::Scripts::Game::EventArgs::TowerRowEventArgs>(Row(10001));
  Bus()->DispatchEvent(Framework::Events::OnLeadSection, row);
  Drain();
  EXPECT_EQ(page->levels().size(), 2u);
  EXPECT_EQ(Framework::DataSource::LobbyDS::Instance()->mainQuest()->zhuxianNum, 1);
  EXPECT_EQ(CountOf("UpJhAndBxCanUse"), 1u);
  // Hidden with its tab, the page no longer hears the battle.
  page->UnSubscribeEvents();
  // The same row is sent again on purpose: the quest count staying at 1 shows that the page did
  // the counting and that it stops once unsubscribed.
  Bus()->DispatchEvent(Framework::Events::OnLeadSection, row);
  Drain();
  EXPECT_EQ(Framework::DataSource::LobbyDS::Instance()->mainQuest()->zhuxianNum, 1);
}

}  // namespace
