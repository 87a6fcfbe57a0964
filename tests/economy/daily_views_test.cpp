// The quest pop-up, the personal goal and the daily sign-in, on their shipped templates over a
// small configuration and an in-memory save: what each claim pays, that it pays once, and that
// the claim's marks land in the store with its credit.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/Launch/Startup.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SignInEntity.h"
#include "data/Entity/SkillEarnings.h"
#include "economy/Views/MyTargetView.h"
#include "economy/Views/QuestItemView.h"
#include "economy/Views/QuestView.h"
#include "economy/Views/SignInView.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Manager/UIManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "tests/kit/LayoutBoxes.h"
#include "tests/kit/AssetWorld.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::Manager::UIManager;
using Framework::Manager::UIRootLayer;
using Game::Scripts::Economy::MyTargetView;
using Game::Scripts::Economy::QuestItemView;
using Game::Scripts::Economy::QuestView;
using Game::Scripts::Economy::SignInView;
using Game::Scripts::Entity::QuestInfo;
using Game::Scripts::Entity::QuestType;

// Daily quests on watched videos (code 2) with goals 1, 2 and 5 and one counting claimed dailies
// (code 301); an achievement on watched videos; two personal goals on the player's level; the
// seven sign-in days (day 5 a bag item, day 7 jade).
const char* kConfig = R"({
  "itemList": [
    {"itemId": 1001, "itemType": 3, "iconName": "lingyu", "itemName": "灵玉"},
    {"itemId": 1002, "itemType": 1, "iconName": "strength", "itemName": "体力"},
    {"itemId": 1003, "itemType": 2, "iconName": "xiuwei", "itemName": "修为"},
    {"itemId": 1008, "itemType": 4, "iconName": "juqi", "itemName": "灵气丹", "maxItemNum": 9999},
    {"itemId": 2001, "itemType": 4, "iconName": "dan", "itemName": "丹药", "maxItemNum": 999}
  ],
  "coefList": [{"coefId": "Role_Strength", "param1": 1, "param2": 300000, "param4": 10, "param5": []}],
  "wizardList": [{"wizardId": 1001, "type": 1, "lv": 1, "skillList": []}],
  "questList": [
    {"questId": 1, "Type": 1, "Name": "观看视频1次", "Finish": 2, "FinshNum": 1, "Reward": [1001, 100]},
    {"questId": 2, "Type": 1, "Name": "观看视频2次", "Finish": 2, "FinshNum": 2, "Reward": [1001, 200]},
    {"questId": 3, "Type": 1, "Name": "观看视频5次", "Finish": 2, "FinshNum": 5, "Reward": [1001, 300, 2001, 1]},
    {"questId": 4, "Type": 1, "Name": "完成日常1次", "Finish": 301, "FinshNum": 1, "Reward": [1003, 50]},
    {"questId": 201, "Type": 2, "Name": "第一天", "FinshNum": 1, "Reward": [1001, 100]},
    {"questId": 202, "Type": 2, "Name": "第二天", "FinshNum": 2, "Reward": [1003, 5000]},
    {"questId": 203, "Type": 2, "Name": "第三天", "FinshNum": 3, "Reward": [1003, 50]},
    {"questId": 204, "Type": 2, "Name": "第四天", "FinshNum": 4, "Reward": [1008, 10]},
    {"questId": 205, "Type": 2, "Name": "第五天", "FinshNum": 5, "Reward": [2001, 2]},
    {"questId": 206, "Type": 2, "Name": "第六天", "FinshNum": 6, "Reward": [1003, 20000]},
    {"questId": 207, "Type": 2, "Name": "第七天", "FinshNum": 7, "Reward": [1001, 300]},
    {"questId": 301, "Type": 3, "Name": "累计观看视频1次", "Finish": 2, "FinshNum": 1, "Reward": [1001, 1000]},
    {"questId": 401, "Type": 4, "Name": "角色等级达到10级", "Finish": 400, "FinshNum": 10, "Reward": [1003, 500]},
    {"questId": 402, "Type": 4, "Name": "角色等级达到20级", "Finish": 400, "FinshNum": 20, "Reward": [1001, 50]}
  ]
})";

// Fixture that runs each pop-up in a simulated world and checks a claim in two places: the live
// entities, through Player(), Quests() and SignIn(), and the store, through Saved() or kSignInKey,
// so a credit that stays in memory fails the test. The bus observer set in Open() records what the
// views send: shown holds open requests, tips holds messages, events holds all event names.
// Nothing moves until engine->Step() runs, so tests step before they read results.
class DailyViewsTest : public fwtest::AssetWorldTest {
 protected:
  DailyViewsTest() : AssetWorldTest(&Framework::InstallGame) { Open(engine::OpenMemoryPreferences()); }

  // Builds the world, or rebuilds it when called again. Passing the same store acts as a restart
  // on the kept save, and a new store gives a new player. The store and clock go in before
  // LobbyDS::InIt(), so loading sees the intended save and day. This is a void method because the
  // ASSERT_ macros return from the function they stand in, which a constructor does not allow.
  void Open(std::shared_ptr<engine::PreferenceStore> kept, const char* clock = "2026-03-02T10:00:00") {
    // False on the constructor's call, when no world has been loaded yet. On later calls the old
    // world goes first, so tests fetch their views and entities again after each Open().
    if (LobbyDS::Existing()) FreshWorld();
    for (const char* t : {"QuestView", "MyTargetView", "SignInView", "GongXiHuodeView", "MoveEffect", "AdvertLodView"})
      CopyShipped(std::string("main/ui/") + t + ".prefab");
    CopyShipped("main/vfx/fx_signIn.prefab");
    // The shared_ptr moves into the engine, and the fixture keeps only a plain pointer to the same
    // store. It must be taken again on every Open(), or Saved() would read the previous world's
    // store.
    store = engine->Set<engine::PreferenceStore>(std::move(kept));
    ASSERT_TRUE(engine->clock().SetSimulatedLocal(clock));
    engine::Screen::SetSize(*engine, 720, 1280);
    layer = engine::GameObject::Create("Canvas", nullptr, true);
    layer->SetLayer("UI");
    layer->AddComponent<engine::Canvas>()->referenceResolution = {720, 1280};
    // Every layer maps to the one canvas object, so a view finds its parent whichever layer it
    // asks for. The lambda reads the member when called, not a copy taken here.
    UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return layer.get(); });
    // Cleared on each Open(), so a loop over cases can expect exactly 1 from Count() or Opened()
    // instead of a running total. The observer is set before InIt(), so events sent while loading
    // are recorded too.
    shown.clear();
    tips.clear();
    events.clear();
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      const std::string name(e.EventName());
      events.push_back(name);
      if (name == "Lobby_ShowGo") shown.push_back(e.PayloadJson());
      if (name == "Lobby_SystemTips") tips.push_back(e.PayloadJson());
    });
    // The configuration must be in place before the two managers start: tests look up quests from
    // kConfig right after Open() returns.
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kConfig));
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    LobbyDS::Instance()->InIt();
  }
  template <class V>
  V* Show() {
    Framework::Manager::ShowView(V::Key);
    engine->Step(3);
    const auto* m = UIManager::Instance()->Find(std::string(V::Key.name));
    return m && m->UI ? m->UI->GetComponent<V>() : nullptr;
  }
  int Count(const char* event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }
  // Counts open requests since the last Open(), not views that were built. The name is searched
  // with its quotes in the payload JSON, so a longer name that merely contains it is not counted.
  int Opened(const char* name) const {
    int n = 0;
    for (const auto& s : shown) n += s.find(std::string("\"") + name + "\"") != std::string::npos;
    return n;
  }
  bool Tipped(const std::string& text) const {
    for (const auto& t : tips)
      if (t.find(text) != std::string::npos) return true;
    return false;
  }
  Game::Scripts::Entity::PlayerEntity* Player() { return LobbyDS::Instance()->mainPlayer(); }
  Game::Scripts::Entity::MainQuestEntity* Quests() { return LobbyDS::Instance()->mainQuest(); }
  Game::Scripts::Entity::SignInEntity* SignIn() { return LobbyDS::Instance()->SignInData(); }
  // Parses the JSON kept under one key of the store. A key never written reads as an empty object,
  // so value(..., -1) gives -1 and the comparison fails clearly instead of throwing.
  nlohmann::json Saved(const char* unit) { return nlohmann::json::parse(store->GetString(unit, "{}")); }
  // Looks in the daily and achievement lists only and returns null for an id in neither. The
  // pointer refers to an element inside the list, so use it at once and do not keep it across a
  // rebuild.
  QuestInfo* Quest(int id) {
    for (auto* list : {&Quests()->mDailyQuestList, &Quests()->mAchievementList})
      for (QuestInfo& q : *list)
        if (q.mCsvQuest.questId == id) return &q;
    return nullptr;
  }
  // Finds the row by the quest it holds, not by position, because the order of the rows depends on
  // what is claimable. Null means that no row shows the quest now.
  QuestItemView* Cell(QuestView* view, int questId) {
    for (auto* cell : view->gameObject()->GetComponentsInChildren<QuestItemView>())
      if (cell->questInfo() && cell->questInfo()->mCsvQuest.questId == questId) return cell;
    return nullptr;
  }
  std::string Text(const engine::Ref<engine::Text>& t) { return t.get() ? t->text() : std::string("<none>"); }

  engine::PreferenceStore* store = nullptr;
  engine::Ref<engine::GameObject> layer;
  std::vector<std::string> shown, tips, events;
};

// ---- quests ----

TEST_F(DailyViewsTest, AQuestCellShowsItsProgressAndOnlyAReachedGoalIsClaimable) {
  struct Case {
    int watched;
    const char* text;
    float fill;
    bool claimable;
  };
  // The goal is 5: 3 videos fill 3/5 = 0.6, while 7 are capped to "5/5" and a full bar. Both cases
  // run in one world, so the second also checks that showing the screen again redraws the cell.
  for (const Case& c : {Case{3, "3/5", 0.6f, false}, Case{7, "5/5", 1.0f, true}}) {
    SCOPED_TRACE(c.watched);
    Quests()->mWatchPlayTime = c.watched;
    QuestView* view = Show<QuestView>();
    ASSERT_NE(view, nullptr);
    QuestItemView* cell = Cell(view, 3);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Text(cell->m_progressTxt), c.text);
    EXPECT_FLOAT_EQ(cell->m_progressImg->fillAmount(), c.fill);
    EXPECT_EQ(cell->m_getBtn->interactable(), c.claimable);
    EXPECT_EQ(cell->m_btnImg->grey, !c.claimable);
    // Claimable quests come first.
    EXPECT_EQ(view->rows().front()->mCsvQuest.questId, 1);
  }
}

// Five videos reach dailies 1, 2 and 3, which pay 100 + 200 + 300 = 600 jade. Quest 4 counts
// claims and stands at 0 when the button is pressed, so it becomes reached only through this press
// and must wait for the next.
TEST_F(DailyViewsTest, ClaimAllPaysEachReachedQuestOnceAndCountsOnlyDailies) {
  Quests()->mWatchPlayTime = 5;
  QuestView* view = Show<QuestView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->getAllEnabled());
  const int jade = Player()->coinJade, magic = Player()->coinMagic;
  view->OnClickGetAll();
  engine->Step(3);
  EXPECT_EQ(Player()->coinJade, jade + 600);
  EXPECT_EQ(LobbyDS::Instance()->mainBag()->GetItemNumByItemID(2001), 1) << "an item reward goes to the bag";
  EXPECT_EQ(Opened("MoveEffect"), 1);
  EXPECT_EQ(Quests()->maxFinishQuestNums, 3);
  // The test never calls saveAll() here, so these values are in the store only if the claim wrote
  // them itself.
  EXPECT_EQ(Saved("PlayerMain").value("coinJade", -1), jade + 600) << "the claim lands with its marks";
  EXPECT_EQ(Saved("MainQuest").value("maxFinishQuestNums", -1), 3);
  // Only the quest counting claims is left, now reached; the next press pays it alone.
  ASSERT_EQ(view->rows().size(), 1u);
  EXPECT_EQ(view->rows()[0]->mCsvQuest.questId, 4);
  EXPECT_TRUE(view->getAllEnabled());
  // No frame runs between the two presses, so the second meets a quest already claimed. It must
  // pay nothing and open no second effect: the total is 2, one from each paying press.
  view->OnClickGetAll();
  view->OnClickGetAll();
  engine->Step(3);
  EXPECT_EQ(Player()->coinJade, jade + 600);
  EXPECT_EQ(Player()->coinMagic, magic + 50);
  EXPECT_EQ(Quests()->maxFinishQuestNums, 4);
  EXPECT_EQ(Opened("MoveEffect"), 2);

  // An achievement's claim is not counted under code 301.
  view->m_achievement->SetIsOn(true);
  engine->Step(1);
  EXPECT_EQ(view->type(), QuestType::Achievement);
  view->OnClickGetAll();
  engine->Step(3);
  // The 600 from the dailies plus 1000 from achievement 301, which the same five videos had
  // reached.
  EXPECT_EQ(Player()->coinJade, jade + 1600);
  EXPECT_EQ(Quests()->maxFinishQuestNums, 4);
  EXPECT_TRUE(view->rows().empty());
  EXPECT_TRUE(view->m_noneInfo->activeSelf());
  EXPECT_FALSE(view->getAllEnabled());
}

TEST_F(DailyViewsTest, AQuestPaysOnlyOnceHoweverOftenItIsClaimed) {
  Quests()->mWatchPlayTime = 1;
  QuestView* view = Show<QuestView>();
  ASSERT_NE(view, nullptr);
  QuestItemView* cell = Cell(view, 1);
  ASSERT_NE(cell, nullptr);
  const int jade = Player()->coinJade;
  cell->OnClickGetBtn();
  cell->OnClickGetBtn();  // a second press before the list is rebuilt
  engine->Step(3);
  EXPECT_EQ(Player()->coinJade, jade + 100);
  Game::Scripts::Entity::SkillEarnings record;
  // Claims on the entity directly, past the view, to show that the quest itself refuses a second
  // award and leaves the record empty.
  EXPECT_FALSE(Quest(1)->GetAward(record));
  EXPECT_EQ(record.jadeNum, 0);
  EXPECT_EQ(Cell(view, 1), nullptr) << "the claimed row leaves the list";
}

TEST_F(DailyViewsTest, TabDotsShowAClaimableQuestOfTheOtherTab) {
  Quests()->mWatchPlayTime = 1;  // daily 1 and the achievement are reached
  QuestView* view = Show<QuestView>();
  ASSERT_NE(view, nullptr);
  // One video makes daily 1 claimable, yet its dot stays off because its tab is the open one.
  // Switching tabs swaps the two dots.
  EXPECT_FALSE(view->redTip_daily->gameObject()->activeSelf());
  EXPECT_TRUE(view->redTip_ach->gameObject()->activeSelf());
  view->m_achievement->SetIsOn(true);
  engine->Step(1);
  EXPECT_FALSE(view->redTip_ach->gameObject()->activeSelf());
  EXPECT_TRUE(view->redTip_daily->gameObject()->activeSelf());
  view->OnClickClose();
  engine->Step(2);
  EXPECT_EQ(Count("UpRedTips_WarView"), 1);
}

// The system button is there in every build and fills the device panel afresh; the next showing of
// the quest screen hides it again.
TEST_F(DailyViewsTest, TheSystemButtonShowsTheDevicePanelUntilTheScreenIsShownAgain) {
  Player()->playerId = "P-7";
  QuestView* view = Show<QuestView>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->m_systemInfo.get(), nullptr);
  EXPECT_TRUE(view->m_systemBtn->gameObject()->activeSelf());
  EXPECT_FALSE(view->m_systemInfo->gameObject()->activeSelf());
  // Invokes the button's own event instead of calling a handler, so the wiring is tested as well.
  view->m_systemBtn->onClick.Invoke();
  engine->Step(1);
  EXPECT_TRUE(view->m_systemInfo->gameObject()->activeSelf());
  EXPECT_EQ(view->m_systemInfo->m_textList[8]->text(), "玩家ID:P-7");
  view->OnClickClose();
  engine->Step(2);
  view = Show<QuestView>();
  EXPECT_FALSE(view->m_systemInfo->gameObject()->activeSelf());
}

// The daily quests are rebuilt on a later day; a stored day after today (a clock once set
// forward) is taken back to today instead of locking them until then.
TEST_F(DailyViewsTest, DailyQuestsRenewOnALaterDayAlsoAfterAClockSetForward) {
  std::shared_ptr<engine::PreferenceStore> kept = engine::OpenMemoryPreferences();
  Open(kept, "2026-03-10T10:00:00");
  Quests()->mWatchPlayTime = 1;
  Game::Scripts::Entity::SkillEarnings record;
  // The award is taken without a view, so the explicit save below is what carries the claim and
  // its day into the next world.
  ASSERT_TRUE(Quest(1)->GetAward(record));
  ASSERT_TRUE(LobbyDS::Instance()->saveAll());

  struct Step {
    const char* clock;
    bool claimed;
  };
  // The order matters. The save says March 10; the start on March 2 keeps the claim and, once
  // saved, makes March 2 the stored day. March 3 is then later and renews the quest. If the day
  // were not taken back, March 3 would still lie before March 10 and the quest would stay claimed.
  for (const Step& s : {Step{"2026-03-02T10:00:00", true}, Step{"2026-03-03T10:00:00", false}}) {
    SCOPED_TRACE(s.clock);
    Open(kept, s.clock);
    ASSERT_NE(Quest(1), nullptr);
    EXPECT_EQ(Quest(1)->IsGetAward > 0, s.claimed);
    ASSERT_TRUE(LobbyDS::Instance()->saveAll());
  }
}

TEST_F(DailyViewsTest, TheQuestGoalAndSignInPopUpsKeepEveryTextClear) {
  // These values bring out the optional parts: reached quests, a reached goal, the close button,
  // which needs a step above 35, and today's sign-in mark.
  Quests()->mWatchPlayTime = 2;
  Player()->lvPlayer = 12;
  Player()->YinDaoNum = 40;
  SignIn()->isAward = true;
  {
    SCOPED_TRACE("QuestView");
    layoutkit::ExpectTextsApart(Show<QuestView>()->gameObject(), true);
  }
  {
    SCOPED_TRACE("MyTargetView");
    layoutkit::ExpectTextsApart(Show<MyTargetView>()->gameObject(), true);
  }
  SCOPED_TRACE("SignInView");
  layoutkit::ExpectTextsApart(Show<SignInView>()->gameObject(), true);
}

// ---- the personal goal ----

TEST_F(DailyViewsTest, TheGoalShowsItsProgressAndRefusesAnUnreachedClaim) {
  struct Case {
    int level;
    const char* text;
    bool reached;
  };
  for (const Case& c : {Case{12, "10/10", true}, Case{7, "7/10", false}}) {
    SCOPED_TRACE(c.level);
    // A fresh world for each case keeps an earlier tip out of Tipped() and starts again with both
    // goals.
    Open(engine::OpenMemoryPreferences());
    Player()->lvPlayer = c.level;
    MyTargetView* view = Show<MyTargetView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Text(view->targetName), "角色等级达到10级");
    EXPECT_EQ(Text(view->targetJinduTxt), c.text);
    EXPECT_EQ(view->doubleLQ_img->grey, !c.reached);
    EXPECT_EQ(Text(view->rewardTxt), "<color=#254979>修为 </color><color=red>x500</color>");
    if (!c.reached) {
      // Neither way of claiming may pass at level 7. The doubled one must refuse before any video
      // starts, so the player does not watch one for nothing.
      EXPECT_FALSE(view->LQ());
      view->DoubleLQ();
      engine->Step(1);
      EXPECT_TRUE(Tipped("当前目标未完成"));
      EXPECT_FALSE(view->video().pending());
      EXPECT_EQ(Quests()->myTargetList.size(), 2u);
    }
  }
}

TEST_F(DailyViewsTest, AGoalClaimPaysOnceLandsWithItsRemovalAndMovesStepNine) {
  struct Case {
    const char* what;
    bool doubled;
    int step, stepAfter;
    int paid;
  };
  const Case cases[] = {{"plain at step 9", false, 9, 10, 500},
                        {"doubled at step 9", true, 9, 10, 1000},
                        {"plain at step 40", false, 40, 40, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(engine::OpenMemoryPreferences());
    Player()->lvPlayer = 12;
    Player()->YinDaoNum = c.step;
    MyTargetView* view = Show<MyTargetView>();
    ASSERT_NE(view, nullptr);
    const int magic = Player()->coinMagic;
    if (c.doubled) {
      // Calls the view's reward callback directly, so no advertising service is needed. The
      // repeated call must not pay again: 2 x 500 = 1000, not more.
      view->OnPlayerReturn();
      view->OnPlayerReturn();
    } else {
      view->LQ();
      view->LQ();  // a second press in the same frame must not claim the next goal
    }
    engine->Step(3);
    EXPECT_EQ(Player()->coinMagic, magic + c.paid);
    ASSERT_EQ(Quests()->myTargetList.size(), 1u);
    EXPECT_EQ(Quests()->myTargetList[0].questId, 402);
    EXPECT_EQ(Player()->YinDaoNum, c.stepAfter);
    EXPECT_EQ(Count("MyTargetUp"), 1);
    EXPECT_EQ(Opened("GongXiHuodeView"), 1);
    // Credit and removal must both be stored. With only the credit saved, a restart would offer
    // the paid goal again.
    EXPECT_EQ(Saved("PlayerMain").value("coinMagic", -1), magic + c.paid);
    EXPECT_EQ(Saved("MainQuest")["myTargetList"].size(), 1u);
  }
}

TEST_F(DailyViewsTest, TheCloseButtonShowsPastStep35AndTheLastGoalLeavesTheFinishedState) {
  // The two sides of the limit: 35 still hides the button and 36 shows it. The view is closed in
  // between so that the next showing reads the new step.
  for (const auto& [step, shown] : {std::pair{35, false}, std::pair{36, true}}) {
    SCOPED_TRACE(step);
    Player()->YinDaoNum = step;
    MyTargetView* view = Show<MyTargetView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->closeBtn->gameObject()->activeSelf(), shown);
    view->CloseView();
    engine->Step(2);
  }
  Quests()->myTargetList.clear();
  MyTargetView* view = Show<MyTargetView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Text(view->targetName), "目标全部完成");
  EXPECT_EQ(Text(view->targetJinduTxt), "1/1");
  EXPECT_FALSE(view->lQ->interactable());
  EXPECT_FALSE(view->doubleLQ->interactable());
  EXPECT_FALSE(view->LQ());
}

// ---- the sign-in ----

TEST_F(DailyViewsTest, TheSignInDrawsTheSevenDaysAndMarksToday) {
  // The key holds how many days of the cycle are claimed, as a plain integer outside the JSON
  // units. With 2 stored, the first two days are covered and index 2, day 3, is today's.
  store->SetInt(SignInView::kSignInKey, 2);
  SignIn()->isAward = true;
  SignInView* view = Show<SignInView>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->list().size(), 7u);
  EXPECT_EQ(Text(view->signIn_num[0]), "x100");
  EXPECT_EQ(Text(view->signIn_num[6]), "可获得300灵玉");
  for (int day = 0; day < 7; ++day) EXPECT_EQ(view->zhezhao[day]->activeSelf(), day < 2) << day;
  ASSERT_NE(view->txs(), nullptr);
  EXPECT_EQ(view->txs()->parent(), view->zhezhao[2]->parent()) << "the effect marks day 3's cell";
}

TEST_F(DailyViewsTest, ASignInClaimPaysTheDayOnceAndLandsWithTheDay) {
  struct Case {
    const char* what;
    int stored;  // "signIn" before
    bool doubled;
    int after;
    int jade, magic;
  };
  // Day 3 pays 50 cultivation, doubled to 100. Day 7 pays 300 jade and wraps the stored 6 to 0
  // instead of 7. A stored 9 lies outside the cycle, so it counts as 0: day 1 pays 100 jade and 1
  // is stored.
  const Case cases[] = {
      {"day 1", 0, false, 1, 100, 0},
      {"day 3 doubled", 2, true, 3, 0, 100},
      {"day 7 closes the cycle", 6, false, 0, 300, 0},
      {"a damaged day reads as day 1", 9, false, 1, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(engine::OpenMemoryPreferences());
    // Set after Open(), which installs a new store, and before Show(), so the view draws the day
    // under test.
    store->SetInt(SignInView::kSignInKey, c.stored);
    SignIn()->isAward = true;
    SignInView* view = Show<SignInView>();
    ASSERT_NE(view, nullptr);
    const int jade = Player()->coinJade, magic = Player()->coinMagic;
    if (c.doubled) {
      view->OnPlayerReturn();
      view->OnPlayerReturn();
    } else {
      // The first claim uses up the day, so the second returns false; the limit tip checked below
      // comes from that refused repeat.
      EXPECT_TRUE(view->LqReward());
      EXPECT_FALSE(view->LqReward());
    }
    engine->Step(3);
    EXPECT_TRUE(Tipped("已达今日最大次数限制"));
    EXPECT_EQ(Player()->coinJade - jade, c.jade);
    EXPECT_EQ(Player()->coinMagic - magic, c.magic);
    EXPECT_EQ(store->GetInt(SignInView::kSignInKey, -1), c.after);
    // The default is true, so a flag that was never saved fails here just like one left set.
    EXPECT_FALSE(Saved("SignInNum").value("isAward", true));
    EXPECT_EQ(Saved("PlayerMain").value("coinJade", -1), jade + c.jade);
    EXPECT_EQ(Opened("GongXiHuodeView"), 1);
  }
}

// With the flag off, no cell is marked as today's, and neither the doubled nor the plain claim
// goes through. The stored day stays at 0, so a refused claim does not advance the cycle.
TEST_F(DailyViewsTest, NoClaimWithoutTheDaysFlagAndNoVideoForIt) {
  SignIn()->isAward = false;
  SignInView* view = Show<SignInView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->txs(), nullptr);
  view->DoubleReward();
  engine->Step(1);
  EXPECT_TRUE(Tipped("已达今日最大次数限制"));
  EXPECT_FALSE(view->video().pending());
  EXPECT_FALSE(view->LqReward());
  EXPECT_EQ(store->GetInt(SignInView::kSignInKey, 0), 0);
}

}  // namespace
