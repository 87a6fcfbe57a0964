// The developer tools: the console's words and numbers, its labelled rows, the chapter-end lookup
// it moves the progress by, and the console's absence from builds without the developer tools.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LobbyWorld.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/MainWarEntity.h"
#include "data/Entity/SkillEntity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/template/Template.h"
#include "framework/Common/DevTools.h"
#include "framework/Manager/UIManager.h"
#include "lobby/Views/DevConsole.h"
#include "lobby/Views/PropertyRegulatorView.h"
#include "tests/kit/LayoutBoxes.h"

using engine::GameObject;
using Game::Scripts::Entity::MainWarEntity;

namespace {

// Chapter 1 ends naming chapter 2's first level, chapter 2 ends on an id of 30000 (its last row
// is the answer), chapter 5 names a level that has no row; chapter 3 has no rows at all.
std::string ConsoleConfig() {
  auto doc = nlohmann::json::parse(lobbytest::kLobbyConfig);
  // The rows are changed in place through a reference, so the shared configuration's other fields
  // stay as they are and only the chapter-end links differ.
  for (auto& row : doc["towerList"]) {
    if (row["towerId"] == 10004) row["towerLv"] = 10101;
    if (row["towerId"] == 10101) row["towerLv"] = 30000;
  }
  doc["towerList"].push_back({{"towerId", 10501}, {"towerType", 1}, {"section", 5}, {"groupTower", 1}, {"towerLv", 10999}});
  // A dungeon row of chapter 3 is no main-line row.
  doc["towerList"].push_back({{"towerId", 30301}, {"towerType", 2}, {"section", 3}, {"groupTower", 1}});
  return doc.dump();
}

// World shared by the tests of both builds, with and without the developer tools. It starts the
// player at level 6 on 10001, so a command that sets either value has something to change.
class ConsoleWorld : public lobbytest::LobbyWorldTest {
 protected:
  void SetUp() override {
    config_ = ConsoleConfig();
    LoadPlayer(10001, config_.c_str());
    CopyShipped("main/ui/PropertyRegulatorView.prefab");
    Player()->lvPlayer = 6;
    Player()->leveId = 10001;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  GameObject* Console() {
    auto made = engine::Templates::InstantiatePath("assets/main/ui/PropertyRegulatorView", canvasRoot.get());
    EXPECT_TRUE(made.error.empty()) << made.error;
    Frames(1);  // the buttons' listeners attach at the start
    return made.root;
  }
  Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Instance(); }
  Game::Scripts::Entity::EquipmentComponentEntity* Slots() { return Ds()->MainEquipmentComponent(); }
  Game::Scripts::Entity::EquipmentEntity* Worn() { return Ds()->MainEquipment(); }
  int Progress() { return Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->GetCurrentLevelValue(); }
  std::vector<std::string> Tips() {
    std::vector<std::string> out;
    for (const auto& d : Delivered("Lobby_SystemTips ")) out.push_back(d);
    return out;
  }
  // Looks for part of the delivered text, because each entry holds the event's name and its data
  // around the tip itself.
  bool Tipped(const std::string& text) {
    for (const auto& t : Tips())
      if (t.find(text) != std::string::npos) return true;
    return false;
  }
  // The event names sent since the last clear, in order.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    // An entry is the event's name, a space and its data. Where there is no space, find returns
    // npos and the whole entry is taken as the name.
    for (const auto& d : delivered) out.push_back(d.substr(0, d.find(' ')));
    return out;
  }
  // Looks at the blocks derived from worn items, not at the items themselves, so the test can tell
  // whether clearing the equipment also removed its effect in battle.
  bool HasFightBlocks() {
    for (const auto& [key, block] : Worn()->dicEntity)
      if (key.rfind("Entity_EquiptItem_", 0) == 0) return true;
    return false;
  }

  std::string config_;
};

TEST_F(ConsoleWorld, TheChapterEndNamesTheNextLevelOrItsOwnLastRow) {
  struct Case {
    int chapter;
    int expected;  // 0: none
  } cases[] = {{1, 10101}, {2, 10101}, {5, 0}, {3, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chapter);
    // A missing row is compared as 0. Chapter 5 gives none because its end names 10999, which does
    // not exist, and chapter 3 gives none because its one row is a dungeon's.
    const auto* row = MainWarEntity::GetCsvTowerByEndOfSection(c.chapter);
    EXPECT_EQ(row ? row->towerId : 0, c.expected);
  }
}

TEST_F(ConsoleWorld, TheRowsShowTheirTitleHintAndANumberInputOnlyWhereTheyTakeOne) {
  GameObject* console = Console();
  struct Case {
    const char* title;
    const char* hint;
    bool input;
  } cases[] = {
      {"修改修为数量", "输入数量", true},      {"修改灵玉数量", "输入数量", true},    {"修改体力数量", "输入数量", true},
      {"修改角色等级", "输入数量", true},      {"修改通关章节", "输入1-10章节", true}, {"修改章节ID", "输入章节ID", true},
      {"开放所有功能", "输入数量", false},     {"无限刷副本", "输入数量", false},     {"添加同等级白装", "输入数量", false},
      {"添加同等级绿装", "输入数量", false},   {"添加同等级蓝装", "输入数量", false}, {"添加同等级紫装", "输入数量", false},
      {"添加同等级橙装", "输入数量", false},
  };
  std::vector<PropertyRegulatorItem*> rows;
  // Visits a parent before its children and the children in order, so the rows come out in the
  // template's order, which is what lets them be compared with the cases by index.
  std::function<void(GameObject*)> collect = [&](GameObject* go) {
    if (auto* row = go->GetComponent<PropertyRegulatorItem>()) rows.push_back(row);
    for (size_t i = 0; i < go->childCount(); ++i) collect(go->GetChild(i));
  };
  collect(console);
  // This has to stop the test, because the loop below uses each row's index to read the cases, and
  // an extra row would read past their end.
  ASSERT_EQ(rows.size(), std::size(cases)) << "a row per title";
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(cases[i].title);
    EXPECT_EQ(rows[i]->_title, cases[i].title);
    EXPECT_EQ(rows[i]->m_titleText->text(), cases[i].title);
    auto* input = rows[i]->m_inputField.get();
    EXPECT_EQ(input->gameObject()->activeSelf(), cases[i].input);
    // The placeholder is checked on hidden inputs too: a row without a number still carries the
    // default hint.
    EXPECT_EQ(input->gameObject()->Find("Placeholder")->GetComponent<engine::Text>()->text(), cases[i].hint);
    EXPECT_EQ(input->text(), "");
  }
  layoutkit::ExpectTextsApart(console, true);
}

#if GAME_DEV_TOOLS

namespace Console = Game::Scripts::Game::UIViews::DevConsole;

// Blank text reads as 0, while text that is no whole number gives no value, so a caller can tell
// the two apart. The limits are tested on both sides: 2147483647 is read and 2147483648 is
// refused, not wrapped round.
TEST(DevConsoleNumber, EmptyIsZeroAndOnlyWhole32BitNumbersRead) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"", 0},           {"  ", 0},           {"500", 500},          {"-40", -40},
      {"+7", 7},         {" 12 ", 12},        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"12abc", {}},     {"99999999999", {}}, {"2147483648", {}},    {"1.5", {}},
      {"abc", {}},       {"+-3", {}},         {"1 2", {}},           {"０", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Console::ParseNumber(c.text), c.value);
  }
}

class DevConsoleTest : public ConsoleWorld {
 protected:
  // Types a word and a number and presses the button. The console is made at the first call and
  // reused, and events are cleared only after that, so what is left in delivered comes from this
  // press alone.
  void Run(const std::string& word, const std::string& number) {
    auto* console = view_ ? view_ : (view_ = Console()->GetComponent<PropertyRegulatorView>());
    delivered.clear();
    console->m_input_1->SetText(word);
    console->m_input_2->SetText(number);
    console->m_clickBtn->onClick.Invoke();
    Drain();
  }
  PropertyRegulatorView* view_ = nullptr;
};

TEST_F(DevConsoleTest, EachWordChangesItsDataAndEndsWithSyncMainPlayer) {
  using Check = std::function<void()>;
  // The cases run in order in one world and build on each other. Level 9, set by xgdj, is what
  // qhwq and others take when their number is empty or 0, and tjzy finds one item 1007 from the
  // case before and adds 1000 to reach 1001.
  struct Case {
    const char* word;
    const char* number;
    Check check;
  } cases[] = {
      {"xw", "500", [&] { EXPECT_EQ(Player()->coinMagic, 500); }},
      {"XW", "-30", [&] { EXPECT_EQ(Player()->coinMagic, -30) << "case-blind, negative kept"; }},
      {"ly", "77", [&] { EXPECT_EQ(Player()->coinJade, 77); }},
      {"Tl", "", [&] { EXPECT_EQ(Player()->coinPower, 0); }},
      {"xgdj", "9", [&] {
         // The numbers 201 and 0 in the next two cases are out of range and must leave this 9 as
         // it is.
         EXPECT_EQ(Player()->lvPlayer, 9);
         EXPECT_EQ(Player()->wizardIdForLv % 1000, 9) << "the lead's row follows";
         EXPECT_EQ(CountOf("RefreshMainPlayerForFight"), 1u);
       }},
      {"xgdj", "201", [&] { EXPECT_EQ(Player()->lvPlayer, 9); }},
      {"xgdj", "0", [&] { EXPECT_EQ(Player()->lvPlayer, 9); }},
      {"xgzj", "1", [&] {
         // Chapter 1's last row names 10101 as the next level, so finishing chapter 1 puts the
         // player there. The level, the manager's progress and the stored value must all agree.
         EXPECT_EQ(Player()->leveId, 10101);
         EXPECT_EQ(Progress(), 10101);
         EXPECT_EQ(engine->Get<engine::PreferenceStore>()->GetInt("local_save_game_level", 0), 10101);
         EXPECT_EQ(CountOf("Skill_Return"), 1u);
       }},
      {"xgzj", "0", [&] { EXPECT_TRUE(Tipped(Console::kChapterRangeTip)); }},
      {"xgzj", "11", [&] { EXPECT_TRUE(Tipped(Console::kChapterRangeTip)); }},
      {"xgzj", "3", [&] {
         // The refusal must come before anything is written, so the progress still stands at the
         // 10101 set two cases of this word earlier than the range checks.
         EXPECT_TRUE(Tipped(Console::kLastChapterTip)) << "a chapter without main-line rows";
         EXPECT_EQ(Progress(), 10101);
       }},
      {"xgzj", "5", [&] { EXPECT_TRUE(Tipped(Console::kLastChapterTip)); }},
      {"xgid", "10004", [&] {
         EXPECT_EQ(Player()->leveId, 10004);
         EXPECT_EQ(Progress(), 10004);
         EXPECT_EQ(CountOf("Skill_Return"), 1u);
       }},
      {"xgid", "55555", [&] {
         EXPECT_TRUE(Tipped(Console::kBadLevelIdTip));
         EXPECT_EQ(Progress(), 10004);
       }},
      {"qhwq", "", [&] { EXPECT_EQ(Slots()->qianghuaWuQi, 9u) << "the player's level"; }},
      {"qhtk", "0", [&] { EXPECT_EQ(Slots()->qianghuaTouKui, 9u); }},
      {"qhxj", "12", [&] { EXPECT_EQ(Slots()->qianghuaXiongJia, 12u); }},
      {"qhhw", "13", [&] { EXPECT_EQ(Slots()->qianghuaYaoDai, 13u); }},
      {"qhjz", "14", [&] { EXPECT_EQ(Slots()->qianghuaHuShou, 14u); }},
      {"qhxz", "15", [&] { EXPECT_EQ(Slots()->qianghuaXueZi, 15u); }},
      {"jlwq", "21", [&] { EXPECT_EQ(Slots()->jinglianWuQi, 21u); }},
      {"jltk", "22", [&] { EXPECT_EQ(Slots()->jinglianTouKui, 22u); }},
      {"jlxj", "", [&] { EXPECT_EQ(Slots()->jinglianXiongJia, 9u); }},
      {"jlhw", "24", [&] { EXPECT_EQ(Slots()->jinglianYaoDai, 24u); }},
      {"jljz", "25", [&] { EXPECT_EQ(Slots()->jinglianHuShou, 25u); }},
      {"jlxz", "26", [&] { EXPECT_EQ(Slots()->jinglianXueZi, 26u); }},
      {"jnmj1", "31", [&] { EXPECT_EQ(Ds()->skillData()->skill_1, 31); }},
      {"jnmj2", "32", [&] { EXPECT_EQ(Ds()->skillData()->skill_2, 32); }},
      {"jnmj3", "", [&] { EXPECT_EQ(Ds()->skillData()->skill_3, 9); }},
      {"jnmj4", "34", [&] { EXPECT_EQ(Ds()->skillData()->skill_4, 34); }},
      {"lan", "", [&] {
         // The level 9 player gets an item in slot 10 and none in slot 11, so a slot without a
         // fitting item is left empty and not filled with a wrong one.
         ASSERT_NE(Worn()->WornItem(10), nullptr);
         EXPECT_EQ(Worn()->WornItem(10)->itemId, 2001);
         EXPECT_EQ(Worn()->WornItem(11), nullptr);
         EXPECT_EQ(CountOf("Player_ChangeEquipt"), 1u);
         EXPECT_TRUE(HasFightBlocks());
       }},
      {"qkzb", "", [&] {
         // Clearing takes the items off but keeps the list's six places. The blocks derived from
         // the items must go as well, or the lead would fight with equipment no longer worn.
         EXPECT_FALSE(Worn()->PlayerHaveEquipt());
         EXPECT_EQ(Worn()->m_playerEquiptList.size(), 6u);
         EXPECT_FALSE(HasFightBlocks()) << "the lead keeps no strength of the cleared items";
         EXPECT_EQ(CountOf("Player_ChangeEquipt"), 1u);
         EXPECT_EQ(CountOf("RefreshMainPlayerForFight"), 1u);
       }},
      {"tjwp", "1007", [&] { EXPECT_EQ(Bag()->GetItemNumByItemID(1007), 1); }},
      {"tjzy", "1007", [&] { EXPECT_EQ(Bag()->GetItemNumByItemID(1007), 1001); }},
      {"tjwp", "1004", [&] { EXPECT_EQ(Bag()->GetItemNumByItemID(1004), 0); }},
      {"tjwp", "7777", [&] { EXPECT_EQ(Bag()->GetItemNumByItemID(7777), 0); }},
      {"qkbb", "", [&] { EXPECT_TRUE(Bag()->m_allItemList.empty()); }},
      {"wxfb", "", [&] {
         EXPECT_EQ(Sundry()->canUseTimeShouWei, 100);
         EXPECT_EQ(Sundry()->canUseTimeShiLian, 100);
         EXPECT_EQ(Sundry()->canUseTimeZhenMoTa, 100);
         EXPECT_EQ(Sundry()->canUseTimeGuMu, 100);
       }},
      {"kfgn", "", [&] {
         EXPECT_TRUE(Ds()->functionOpenEntity()->GetIsOpenByKey(Game::Scripts::Entity::FunctionOpenKey::Function_Refine));
       }},
      {"nosuchword", "5", [&] {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.number);
    Run(c.word, c.number);
    c.check();
    const auto names = Names();
    // Asserted first because back() on an empty list is undefined. Even the unknown word must send
    // one event, so no case may end with an empty list.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "SyncMainPlayer") << "last, after the command's own events";
  }
}

TEST_F(DevConsoleTest, ABadNumberAbortsThePressWithoutAnyChangeOrEvent) {
  // A starting value other than 0 shows that a bad number is not simply taken as 0, which is what
  // empty text would give.
  Player()->coinMagic = 40;
  for (const char* bad : {"12abc", "99999999999", "1.5"}) {
    SCOPED_TRACE(bad);
    const int commits = Framework::DataSource::Ledger::Current()->Commits();
    Run("xw", bad);
    EXPECT_EQ(Player()->coinMagic, 40);
    // Nothing at all is sent, not even the SyncMainPlayer that ends every accepted press, and the
    // ledger's count stays the same.
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(Framework::DataSource::Ledger::Current()->Commits(), commits);
  }
}

TEST_F(DevConsoleTest, EachPressLandsInTheStoreAsOneAction) {
  // The count must rise by exactly one per press, although each of these commands changes several
  // pieces of data. They are thus stored together, not one by one.
  const int commits = Framework::DataSource::Ledger::Current()->Commits();
  Run("lan", "");
  EXPECT_EQ(Framework::DataSource::Ledger::Current()->Commits(), commits + 1);
  Run("xgzj", "1");
  EXPECT_EQ(Framework::DataSource::Ledger::Current()->Commits(), commits + 2);
  auto* store = engine->Get<engine::PreferenceStore>();
  EXPECT_EQ(store->GetInt("local_save_game_level", 0), 10101);
  // The stored text is searched as well, because a commit count alone would not show that the
  // level and the equipment were part of what was written.
  EXPECT_NE(store->GetString("PlayerMain", "").find("\"leveId\":10101"), std::string::npos);
  EXPECT_NE(store->GetString("PlayerEquip", "").find("2001"), std::string::npos);
}

TEST_F(DevConsoleTest, TheInputsAreEmptiedAtEachShow) {
  Run("xw", "5");
  // view_ exists only after a first Run, which also leaves text in both inputs for Init to empty.
  view_->Init();
  EXPECT_EQ(view_->m_input_1->text(), "");
  EXPECT_EQ(view_->m_input_2->text(), "");
}

TEST_F(DevConsoleTest, ARowRunsItsActionWithItsNumberOrNoneWhenItsInputIsHidden) {
  GameObject* console = Console();
  // Finds a row by its title, not its position. The walk goes through the whole tree, so the last
  // match would win, and an unknown title gives null.
  auto row = [&](const char* title) {
    PropertyRegulatorItem* found = nullptr;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
      if (auto* r = go->GetComponent<PropertyRegulatorItem>(); r && r->_title == title) found = r;
      for (size_t i = 0; i < go->childCount(); ++i) walk(go->GetChild(i));
    };
    walk(console);
    return found;
  };
  auto press = [&](PropertyRegulatorItem* r, const char* number) {
    delivered.clear();
    // The text is set even when the row's input is hidden, which is how the test below puts a bad
    // number where the row must not look.
    r->m_inputField->SetText(number);
    r->m_clickBtn->onClick.Invoke();
    Drain();
  };
  press(row("修改修为数量"), "321");
  EXPECT_EQ(Player()->coinMagic, 321);
  EXPECT_EQ(CountOf("SyncMainPlayer"), 1u);
  // The same bad number that stops the two-input console stops a row too: the value stays 0 and no
  // event follows.
  press(row("修改灵玉数量"), "12abc");
  EXPECT_EQ(Player()->coinJade, 0);
  EXPECT_TRUE(delivered.empty()) << "aborted";
  press(row("修改体力数量"), "");
  EXPECT_EQ(Player()->coinPower, 0);
  press(row("修改通关章节"), "1");
  EXPECT_EQ(Progress(), 10101);
  press(row("修改通关章节"), "0");
  EXPECT_TRUE(Tipped(Console::kChapterRangeTip));
  press(row("修改章节ID"), "10003");
  EXPECT_EQ(Progress(), 10003);
  press(row("修改角色等级"), "8");
  EXPECT_EQ(Player()->lvPlayer, 8);
  // The hidden input's text is never read.
  auto* fill = row("添加同等级蓝装");
  press(fill, "12abc");
  // Had the row read 12abc, the press would have been aborted and slot 10 would be empty.
  EXPECT_EQ(Worn()->WornItem(10)->itemId, 2001);
  press(row("无限刷副本"), "");
  EXPECT_EQ(Sundry()->canUseTimeGuMu, 100);
  // A title the console does not know still announces.
  fill->InitItem("不存在的操作");
  press(fill, "5");
  // The whole list is compared, so an unknown title sends the closing event and nothing else.
  EXPECT_EQ(Names(), std::vector<std::string>{"SyncMainPlayer"});
}

// With the developer tools built in, the console must not be on the list of withheld views. The
// other build checks the opposite.
TEST_F(ConsoleWorld, TheConsoleOpensInThisBuild) {
  EXPECT_FALSE(Framework::Manager::WithheldViews::Of(*engine).reasons.count("PropertyRegulatorView"));
}

#else

TEST_F(ConsoleWorld, ThisBuildShowsNoConsoleAndItsButtonsDoNothing) {
  EXPECT_TRUE(Framework::Manager::WithheldViews::Of(*engine).reasons.count("PropertyRegulatorView"));
  Framework::Manager::UIManager::Instance();  // made by start-up in the game
  // Capturing starts before the view is asked for, so that the error logged by the refusal is
  // caught.
  engine::LogCapture log;
  Framework::Manager::ShowView(PropertyRegulatorView::Key);
  Frames(3);
  EXPECT_EQ(Framework::Manager::UIManager::Instance()->Find("PropertyRegulatorView"), nullptr);
  EXPECT_TRUE(log.ContainsError("PropertyRegulatorView"));
  // A console template in hand still changes nothing.
  auto* view = Console()->GetComponent<PropertyRegulatorView>();
  // This console was instantiated directly, past the UI manager that refuses to show it, so the
  // checks below cover the button's own handling and not the refusal.
  delivered.clear();
  view->m_input_1->SetText("xw");
  view->m_input_2->SetText("500");
  view->m_clickBtn->onClick.Invoke();
  Drain();
  EXPECT_EQ(Player()->coinMagic, 0);
  EXPECT_EQ(CountOf("SyncMainPlayer"), 0u);
}

#endif

}  // namespace
