// The dungeon hub, the floor picker with its sweep, the tower's column, the dungeon battle screen's
// clock and the loss and sweep results, on their shipped templates over a small configuration of
// four dungeon lines.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Install.h"
#include "battle/Manager/GameModule.h"
#include "battle/Manager/TombRun.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/MainWarEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Advertisement/AdvertisementEventArgs.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Entity/SkillEntity.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Module/ModuleRegistry.h"
#include "lobby/Dungeon/EctypeGameView.h"
#include "lobby/Dungeon/EctypeResultViews.h"
#include "lobby/Dungeon/JianghuView.h"
#include "lobby/Dungeon/TowerView.h"
#include "lobby/Dungeon/ZhenMoDialogeView.h"
#include "lobby/Events.h"
#include "lobby/Views/StartLevelSequence.h"
#include "screens/Items/DropItem.h"
#include "framework/Widgets/UIVertical.h"
#include "LobbyWorld.h"
#include "tests/kit/LayoutBoxes.h"

namespace {

namespace Events = Framework::Events;
namespace Args = Game::Scripts::Game::EventArgs;
using engine::GameObject;
using Framework::DataConfig::CsvTower;
using Framework::Manager::UIRootLayer;
using Game::Scripts::Game::Manager::GameModule;
using Game::Scripts::Game::Manager::ItemManager;
using namespace Game::Scripts::Game::UIViews;

// The lobby's rows with the dungeon rows replaced: trial floors for levels 10, 20, 30, 40 (a
// ten-second limit), guard floors 30051 and the display row 30056 (waves of 20 s), two tomb rooms
// and a tower of ten floors. The trial opens after chapter 1's second level, the guard after chapter
// 2's first, the tower at once; the tomb's rule names no level.
std::string DungeonConfig() {
  auto doc = nlohmann::json::parse(lobbytest::kLobbyConfig);
  auto& towers = doc["towerList"];
  nlohmann::json kept = nlohmann::json::array();
  for (auto& r : towers)
    if (r["towerType"].get<int>() == 1) kept.push_back(r);
  for (int i = 0; i < 4; ++i)
    kept.push_back({{"towerId", 30001 + i}, {"towerType", 3}, {"towerLv", 10 * (i + 1)}, {"dailyNum", 3},
                    {"sectionName", "试炼之地·第" + std::to_string(i + 1) + "层"}, {"timeLimit", 10000},
                    {"rewardItems", {1003, 500, 2001, 1}}});
  for (int id : {30051, 30056})
    kept.push_back({{"towerId", id}, {"towerType", 2}, {"towerLv", 1}, {"dailyNum", 3}, {"sectionName", "守卫万灵观"},
                    {"rewardItems", {1003, 500, 2001, 1}}, {"batchList", {1, 1, 1, 1, 1}},
                    {"birthType", {20000, 20000, 20000, 20000, 20000}}});
  for (int i = 0; i < 2; ++i)
    kept.push_back({{"towerId", 30101 + i}, {"towerType", 5}, {"towerLv", 1}, {"dailyNum", 2}, {"timeLimit", 10000},
                    {"rewardItems", {1001, 80}}});
  for (int i = 0; i < 10; ++i)
    kept.push_back({{"towerId", 40001 + i}, {"towerType", 4}, {"towerLv", 1}, {"section", i + 1}, {"dailyNum", 5},
                    {"sectionName", "镇魔塔·第" + std::to_string(i + 1) + "层"}, {"timeLimit", 10000},
                    {"rewardItems", {1001, 20, 1003, 300}}});
  towers = kept;
  doc["coefList"].push_back({{"coefId", "Function_FuBen1"}, {"param1", 10002}, {"param2", 0}});
  doc["coefList"].push_back({{"coefId", "Function_FuBen2"}, {"param1", 10101}, {"param2", 0}});
  doc["coefList"].push_back({{"coefId", "Function_FuBen4"}, {"param1", 10001}, {"param2", 0}});
  return doc.dump();
}

// The lobby over the battle's views, which the dungeon battle screen's template holds.
class DungeonTest : public screenstest::ScreensWorldTest {
 protected:
  DungeonTest() : ScreensWorldTest(&InstallAll) {}
  static void InstallAll(engine::Engine& e) {
    Framework::InstallFramework(e);
    Game::Scripts::Game::Manager::InstallBattle(e);
    InstallScreens(e);
    InstallLobby(e);
  }

  void SetUp() override {
    for (const char* f : {"main/ui/Main_JianghuView.prefab", "main/ui/EctypeSaoDangView.prefab",
                          "game/ui/EctypeGameView.prefab", "game/ui/EctypeGameLostView.prefab", "main/vfx/xidong.prefab",
                          "main/vfx/xidong_huo.prefab", "main/ui/CommonHintView.prefab"})
      CopyShipped(f);
    config_ = DungeonConfig();
    LoadPlayer(10004, config_.c_str());
    Framework::Manager::UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return canvasRoot.get(); });
    coordinator.Create(nullptr, GameModule::kModuleId);
    coordinator.Activate();
    Framework::IInterface::ModuleRegistry::Of(*engine).SetLive(GameModule::kModuleId, &coordinator);
    Player()->lvPlayer = 35;
  }
  void TearDown() override {
    coordinator.Dispose();
    Framework::IInterface::ModuleRegistry::Of(*engine).ClearLive();
  }

  template <class V>
  V* Find(const char* name) {
    const auto* m = Framework::Manager::UIManager::Instance()->Find(name);
    return m && m->UI ? m->UI->GetComponent<V>() : nullptr;
  }
  JianghuView* Hub() {
    Framework::Manager::ShowView(JianghuView::Key);
    engine->Step(3);
    return Find<JianghuView>("Main_JianghuView");
  }
  std::vector<JiangHuItem*> Cards(JianghuView* hub) {
    std::vector<JiangHuItem*> out;
    GameObject* parent = hub->m_poolTransform.get();
    for (size_t i = 0; i < parent->childCount(); ++i)
      if (auto* c = parent->GetChild(i)->GetComponent<JiangHuItem>(); c && c->gameObject()->activeSelf()) out.push_back(c);
    return out;
  }
  Game::Scripts::Entity::EctypeWarInfoEntity* Line(int type) {
    for (auto& l : Framework::DataSource::LobbyDS::Instance()->mainWar()->GetEctypeWarInfos())
      if (l.towerType == type) return &l;
    return nullptr;
  }
  // Opens a line's panel as a tap on its card does.
  void Open(int type) {
    Bus()->DispatchEvent(Events::Jianghu_ClickItem, JiangHuLineEventArgs(Line(type)));
    Drain();
    engine->Step(2);
  }
  TowerView* Picker(int type) {
    auto* hub = Hub();
    Open(type);
    return hub->m_towerView.get();
  }
  ZhenMoDialogeView* Tower() {
    auto* hub = Hub();
    Open(4);
    return hub->m_zhenmoView.get();
  }
  std::vector<std::string> Tips() const {
    std::vector<std::string> out;
    for (const auto& d : Delivered("Lobby_SystemTips "))
      out.push_back(nlohmann::json::parse(d.substr(17))["tipsValue"].get<std::string>());
    return out;
  }
  // Swords until the bag holds `n` entries.
  void FillBag(int n) {
    while (BagCount() < n) Bag()->AddItemList({*Item(2001)});
  }
  int Tickets() { return ItemManager::Instance()->GetPlayerCoinByItemId(1007); }
  Game::Scripts::Entity::MainQuestEntity* Quests() { return Framework::DataSource::LobbyDS::Instance()->mainQuest(); }
  void Press(engine::Button* b) {
    ASSERT_NE(b, nullptr);
    b->onClick.Invoke();
    Drain();
  }

  std::string config_;
  GameModule coordinator;
};

// ---- the hub ----

TEST_F(DungeonTest, CardsFollowTheLinesWithTheirDelaysLocksAndEntries) {
  Sundry()->SetCanUseTimeByTowerType(3, 1);
  auto* hub = Hub();
  const auto cards = Cards(hub);
  ASSERT_EQ(cards.size(), 4u);
  // In the order the types first appear among the rows.
  std::vector<int> types;
  for (auto* c : cards) types.push_back(c->line()->towerType);
  EXPECT_EQ(types, (std::vector<int>{3, 2, 5, 4}));
  EXPECT_EQ(cards[0]->m_canUseTxt->text(), "可用次数：1/3");
  EXPECT_EQ(cards[0]->m_bgImg->sprite(), "section_3");
  EXPECT_EQ(cards[0]->m_titleImg->sprite(), "section_3_title");
  // Trial and tower are passed by the progress; the guard's rule is not; the tomb's names no level.
  EXPECT_FALSE(cards[0]->locked());
  EXPECT_TRUE(cards[1]->locked());
  EXPECT_TRUE(cards[2]->locked());
  EXPECT_FALSE(cards[3]->locked());
  auto hint = [](JiangHuItem* c) { return c->m_BtnNo->gameObject()->Find("di/Text")->GetComponent<engine::Text>()->text(); };
  EXPECT_EQ(hint(cards[1]), "通过主线关卡第2章-第1关解锁");
  EXPECT_EQ(hint(cards[2]), JiangHuItem::kComingSoonText);
  Press(cards[1]->m_BtnNo.get());
  Press(cards[2]->m_BtnNo.get());
  EXPECT_EQ(Tips(), (std::vector<std::string>{"当前副本未解锁", JiangHuItem::kComingSoonText}));

  // Each card and then "more" grow in 0.05 s after the one before, from 0.15 s; a grow takes 0.2 s.
  hub->Init();
  const auto grown = Cards(hub);
  auto scale = [](GameObject* go) { return go->transform()->localScale().x; };
  GameObject* more = hub->gameObject()->Find("BgContainer/moreItem");
  engine->Step(17);  // 0.28 s: three cards growing, the fourth (0.3 s) and "more" (0.35 s) not yet
  for (int i = 0; i < 3; ++i) EXPECT_GT(scale(grown[static_cast<size_t>(i)]->gameObject()->Find("itemRoot")), 0.0f) << i;
  EXPECT_FLOAT_EQ(scale(grown[3]->gameObject()->Find("itemRoot")), 0.0f);
  EXPECT_FLOAT_EQ(scale(more), 0.0f);
  engine->Step(25);  // 0.7 s
  for (auto* c : grown) EXPECT_FLOAT_EQ(scale(c->gameObject()->Find("itemRoot")), 1.0f);
  EXPECT_FLOAT_EQ(scale(more), 1.0f);

  // Shown again, the cards keep the lines' order.
  types.clear();
  for (auto* c : grown) types.push_back(c->line()->towerType);
  EXPECT_EQ(types, (std::vector<int>{3, 2, 5, 4}));

  // A feature key opens the guard whatever the progress.
  Framework::DataSource::LobbyDS::Instance()->functionOpenEntity()->Function_FuBen2 = true;
  hub->Init();
  EXPECT_FALSE(Cards(hub)[1]->locked());
}

TEST_F(DungeonTest, AnOpenCardNeedsTheLinesLevelAndALineWithoutFloorsOpensNothing) {
  auto* hub = Hub();
  auto* trial = Cards(hub)[0];
  Line(3)->towerLv = 30;
  Player()->lvPlayer = 29;
  Press(trial->m_clickBtn.get());
  EXPECT_EQ(Tips(), (std::vector<std::string>{"角色等级需要　30级　才能进入"}));
  EXPECT_EQ(CountOf("Jianghu_ClickItem"), 0u);
  Player()->lvPlayer = 30;
  Press(trial->m_clickBtn.get());
  EXPECT_EQ(CountOf("Jianghu_ClickItem"), 1u);
  engine->Step(2);
  EXPECT_TRUE(hub->m_towerView->gameObject()->activeSelf());

  // A line whose floors are missing: logged, and its card stays closed.
  Line(5)->maxCount = 0;
  hub->Init();
  auto* tomb = Cards(hub)[2];
  EXPECT_EQ(tomb->line(), nullptr);
  Press(tomb->m_clickBtn.get());
  EXPECT_EQ(CountOf("Jianghu_ClickItem"), 1u);

  Press(hub->m_moreBtn.get());
  EXPECT_EQ(Tips().back(), "正在玩命开发中，敬请期待");
}

// The hub, each of its panels and the two result screens on the portrait screen: no text runs over
// another or off the screen's width.
TEST_F(DungeonTest, NoTextRunsOverAnother) {
  auto* hub = Hub();
  engine->Step(60);
  GameObject* root = hub->gameObject();
  {
    SCOPED_TRACE("hub");
    layoutkit::ExpectTextsApart(root, false);
  }
  // A panel covers the cards with its opaque ground.
  for (int type : {3, 2, 5, 4}) {
    SCOPED_TRACE(type);
    Open(type);
    engine->Step(60);
    layoutkit::ExpectTextsApart(type == 4 ? hub->m_zhenmoView->gameObject() : hub->m_towerView->gameObject(), false);
  }
  Game::Scripts::Entity::EctypeTowerInfoEntity floor;
  floor.awardMagic = 123456;
  floor.awardJade = 7890;
  ItemManager::Instance()->mTowerInfoEntity = floor;
  Framework::Manager::ShowView(EctypeSaoDangView::Key);
  engine->Step(30);
  {
    SCOPED_TRACE("sweep");
    layoutkit::ExpectTextsApart(Find<EctypeSaoDangView>("EctypeSaoDangView")->gameObject(), true);
  }
}

// ---- the floor picker ----

TEST_F(DungeonTest, TheStripShowsTheFloorsTheLevelOpens) {
  struct Case {
    int level;
    int pages;
    std::vector<std::string> pictures;
  };
  const Case cases[] = {{35, 3, {"tower_1", "tower_2", "tower_item_3"}}, {10, 1, {"tower_item_3"}}, {45, 4, {"tower_1", "tower_2", "tower_3", "tower_item_3"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Player()->lvPlayer = c.level;
    auto* picker = Picker(3);
    EXPECT_EQ(picker->pages(), c.pages);
    ASSERT_NE(picker->selected(), nullptr);
    EXPECT_EQ(picker->selected()->towerId, 30000 + c.pages);
    for (int i = 0; i < c.pages; ++i) EXPECT_EQ(TowerItem::PictureOf(3, i, c.pages), c.pictures[static_cast<size_t>(i)]);
    EXPECT_EQ(picker->m_infoTxt->text(), std::to_string(10 * c.pages) + "级 普通");
    // The reward of count 500 shows it; the item of count 1 shows none.
    std::vector<std::string> values;
    GameObject* cells = picker->m_poolItemTransform.get();
    for (size_t i = 0; i < cells->childCount(); ++i)
      if (cells->GetChild(i)->activeSelf()) values.push_back(cells->GetChild(i)->GetComponent<DropItem>()->m_valueTxt->text());
    EXPECT_EQ(values, (std::vector<std::string>{"500", ""}));
  }
  // Below the first floor's level nothing is offered.
  Player()->lvPlayer = 5;
  auto* picker = Picker(3);
  EXPECT_EQ(picker->pages(), 0);
  EXPECT_EQ(picker->selected(), nullptr);
  Press(picker->m_tiaoZhanBtn.get());
  EXPECT_EQ(CountOf("OnStartGame"), 0u);
}

// Challenge and sweep refusals and what each spends, by dungeon type.
TEST_F(DungeonTest, ChallengeAndSweepCheckBagEntriesAndTickets) {
  struct Case {
    const char* name;
    int type;
    bool sweep;
    int bag, entries, tickets;
    const char* tip;    // the refusal's tip; null when it goes on (or the dialog shows)
    bool dialog;        // the full-bag dialog
    int started;        // "OnStartGame" with this level; 0 none
    bool swept;         // the sweep result opened
  };
  const Case cases[] = {
      {"trial challenge", 3, false, 0, 1, 0, nullptr, false, 30003, false},
      {"trial with a full bag starts", 3, false, 181, 1, 0, nullptr, false, 30003, false},
      {"guard with a full bag", 2, false, 181, 1, 0, nullptr, true, 0, false},
      {"guard at the bag limit", 2, false, 180, 1, 0, nullptr, false, 30056, false},
      {"tomb starts its first room", 5, false, 0, 1, 0, nullptr, false, 30101, false},
      {"no entries", 3, false, 0, 0, 0, "今日次数已用完，明天再来吧", false, 0, false},
      {"sweep", 3, true, 0, 1, 1, nullptr, false, 0, true},
      {"sweep without a ticket", 3, true, 0, 1, 0, "扫荡卷不够，无法扫荡", false, 0, false},
      {"sweep without entries", 3, true, 0, 0, 1, "今日次数已用完，明天再来吧", false, 0, false},
      {"guard sweep with a full bag", 2, true, 181, 1, 1, nullptr, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bag()->m_allItemList.clear();
    Framework::DataSource::LobbyDS::Instance()->functionOpenEntity()->Function_FuBen2 = true;
    if (c.tickets) ItemManager::Instance()->AddPlayerCoinByID(1007, c.tickets);
    if (c.bag) FillBag(c.bag);
    ASSERT_EQ(BagCount(), c.bag ? c.bag : c.tickets);
    Sundry()->SetCanUseTimeByTowerType(c.type, c.entries);
    for (auto& l : Framework::DataSource::LobbyDS::Instance()->mainWar()->GetEctypeWarInfos())
      for (auto& f : l.mEctypeInfoList) f.isPort = true;
    const int stamina = Player()->coinPower;
    const int counted = Quests()->shilianNum + Quests()->wanlingguanNum + Quests()->gumuNum;
    delivered.clear();
    auto* picker = Picker(c.type);
    Press(c.sweep ? picker->m_saoDangBtn.get() : picker->m_tiaoZhanBtn.get());
    engine->Step(2);
    EXPECT_EQ(Tips(), c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
    EXPECT_EQ(Delivered("Lobby_ShowGo {\"Layer\":4,\"UIName\":\"CommonHintView\"").size(), c.dialog ? 1u : 0u);
    const auto starts = Delivered("OnStartGame ");
    ASSERT_EQ(starts.size(), c.started ? 1u : 0u);
    if (c.started) {
      EXPECT_NE(starts[0].find("\"LevelId\":" + std::to_string(c.started)), std::string::npos);
    }
    const bool spent = c.started != 0 || c.swept;
    EXPECT_EQ(Sundry()->GetCanUseTimeByTowerType(c.type), c.entries - (spent ? 1 : 0));
    EXPECT_EQ(Quests()->shilianNum + Quests()->wanlingguanNum + Quests()->gumuNum, counted + (spent ? 1 : 0));
    EXPECT_EQ(Tickets(), c.tickets - (c.swept ? 1 : 0));
    EXPECT_EQ(Player()->coinPower, stamina);
    EXPECT_FALSE(Sundry()->isFuBenGame);
    EXPECT_EQ(Delivered("Lobby_ShowGo {\"Layer\":4,\"UIName\":\"EctypeSaoDangView\"").size(), c.swept ? 1u : 0u);
    if (c.started) {
      EXPECT_EQ(picker->m_canUseTxt->text(), "可用次数：" + std::to_string(c.entries - 1) + "/" + (c.type == 5 ? "2" : "3"));
    }
  }
}

// The floor started records its award from the battle's end; ends of other levels change nothing.
TEST_F(DungeonTest, TheEndEventsRecordTheSelectedFloorsAward) {
  auto* picker = Picker(3);
  auto* floor = picker->selected();
  ASSERT_NE(floor, nullptr);
  ASSERT_EQ(floor->towerId, 30003);
  const auto* row = &floor->mCsvItem;
  // A cultivation pack worth 300 picked up, and a sword.
  Bus()->DispatchEvent(Events::OnStartGame, std::make_shared<Args::StartGameEventArgs>(Game::Scripts::Define::EnterGameMode::Normal, 30003));
  for (int id : {5001, 2001}) Bus()->DispatchEvent(Events::OnPickupEnemyJackReward, std::make_shared<Args::PickupJackRewardEventArgs>(id));
  Drain();
  const auto* other = Framework::DataConfig::DataManager::Instance()->GetTowerById(30002);
  Bus()->DispatchEvent(Events::OnLeadSection, std::make_shared<Args::TowerRowEventArgs>(other));
  Bus()->DispatchEvent(Events::OnGuardSuccess, std::make_shared<Args::GuardSuccessEventArgs>(other));
  Drain();
  EXPECT_FALSE(floor->isPort);

  struct Case {
    const char* name;
    std::function<void()> end;
    int magic;
    std::vector<int> items;
  };
  const Case cases[] = {
      {"finished: the full rewards and the packs; the reward items, not the drops",
       [&] { Bus()->DispatchEvent(Events::OnLeadSection, std::make_shared<Args::TowerRowEventArgs>(row)); }, 800, {2001}},
      {"guard success: half the rewards, the packs, the reward items and the drops",
       [&] { Bus()->DispatchEvent(Events::OnGuardSuccess, std::make_shared<Args::GuardSuccessEventArgs>(row)); }, 550, {2001, 2001}},
      {"the loss screen left: the lost run's tally",
       [&] {
         auto tally = std::make_shared<EctypeWarInfo>();
         tally->mCsvTower = row;
         tally->AddRewardItem(nullptr, nullptr);
         tally->AddDropItem(coordinator.GetFightItemList(), nullptr, nullptr);
         coordinator.mEctypeWarInfo = tally;
         Bus()->DispatchEvent(Events::Jianghu_CloseEctypeGame);
       },
       550, {2001, 2001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    floor->isPort = false;
    floor->awardMagic = 0;
    c.end();
    Drain();
    EXPECT_TRUE(floor->isPort);
    EXPECT_EQ(floor->awardMagic, c.magic);
    std::vector<int> ids;
    for (const auto& i : floor->mCsvItemList) ids.push_back(i.itemId);
    EXPECT_EQ(ids, c.items);
    EXPECT_TRUE(picker->m_saoDangBtn->interactable());
  }
  // A lost run of another floor leaves this one alone.
  floor->isPort = false;
  auto tally = std::make_shared<EctypeWarInfo>();
  tally->mCsvTower = other;
  coordinator.mEctypeWarInfo = tally;
  Bus()->DispatchEvent(Events::Jianghu_CloseEctypeGame);
  Drain();
  EXPECT_FALSE(floor->isPort);
  // The start request forgets the lost tally.
  Bus()->DispatchEvent(Events::OnStartGame, std::make_shared<Args::StartGameEventArgs>(Game::Scripts::Define::EnterGameMode::Normal, 30003));
  Drain();
  EXPECT_EQ(coordinator.mEctypeWarInfo, nullptr);
}

// A tomb challenge plays from the first room up to the floor picked, and that floor's end records
// its award.
TEST_F(DungeonTest, TheTombChallengeRunsUpToThePickedFloorAndRecordsIt) {
  auto& run = Game::Scripts::Game::Manager::TombRun::Of(*engine);
  for (int page : {1, 0}) {
    SCOPED_TRACE(page);
    Sundry()->SetCanUseTimeByTowerType(5, 2);
    delivered.clear();
    auto* picker = Picker(5);
    ASSERT_EQ(picker->pages(), 2);
    picker->EndDragItem(page);
    auto* floor = picker->selected();
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->towerId, 30101 + page);
    floor->isPort = false;
    Press(picker->m_tiaoZhanBtn.get());
    const auto starts = Delivered("OnStartGame ");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NE(starts[0].find("\"LevelId\":30101"), std::string::npos) << "every run starts in the first room";
    EXPECT_EQ(run.SelectedFloor(), floor->towerId);
    // Another room's end leaves the floor alone; the picked floor's end records it.
    const auto* other = Framework::DataConfig::DataManager::Instance()->GetTowerById(30102 - page);
    Bus()->DispatchEvent(Events::OnLeadSection, std::make_shared<Args::TowerRowEventArgs>(other));
    Drain();
    EXPECT_FALSE(floor->isPort);
    Bus()->DispatchEvent(Events::OnLeadSection, std::make_shared<Args::TowerRowEventArgs>(&floor->mCsvItem));
    Drain();
    EXPECT_TRUE(floor->isPort);
    EXPECT_TRUE(picker->m_saoDangBtn->interactable());
  }
}

// ---- the tower ----

TEST_F(DungeonTest, TheColumnShowsThePassedTheCurrentAndAFewLockedFloors) {
  struct Case {
    int climb;
    std::vector<int> floors;  // from the top
    std::vector<int> covered;
    int current;              // 0: none (a finished tower)
  };
  const Case cases[] = {
      {0, {3, 2, 1}, {3}, 1},
      {1, {3, 2, 1}, {3}, 2},
      {5, {7, 6, 5, 4, 3, 2, 1}, {7}, 6},
      {10, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.climb);
    Sundry()->nMaxZhonMoLevel = c.climb;
    delivered.clear();
    auto* tower = Tower();
    std::vector<int> floors;
    for (auto* f : tower->column()) floors.push_back(f->mCsvItem.section);
    EXPECT_EQ(floors, c.floors);
    std::vector<int> covered;
    int current = 0;
    GameObject* content = tower->_uiVertical->gameObject()->Find("Viewport/Content");
    for (size_t i = 0; i < content->childCount(); ++i) {
      auto* cell = content->GetChild(i)->GetComponent<ZhenMoItem>();
      if (!cell || !cell->gameObject()->activeSelf() || !cell->floor()) continue;
      const int s = cell->floor()->mCsvItem.section;
      if (cell->m_topImg->gameObject()->activeSelf()) covered.push_back(s);
      if (cell->mark()) current = s;
      EXPECT_EQ(cell->m_clickBtn->interactable(), s <= c.climb + 1) << s;
      EXPECT_EQ(cell->fire() != nullptr, s <= c.climb + 1) << s;
      // Cells alternate their place.
      EXPECT_FLOAT_EQ(cell->m_rectTf->rectTransform()->anchoredPosition().x, i % 2 == 0 ? -156.0f : -88.0f);
    }
    EXPECT_EQ(covered, c.covered);
    EXPECT_EQ(current, c.current);
    EXPECT_EQ(tower->current() ? tower->current()->mCsvItem.section : 0, c.current);
    // A finished tower starts nothing and says so.
    if (!c.current) {
      Press(tower->m_enterBtn.get());
      EXPECT_EQ(CountOf("OnStartGame"), 0u);
      EXPECT_EQ(Tips(), (std::vector<std::string>{ZhenMoDialogeView::kFinishedText}));
    }
  }
}

TEST_F(DungeonTest, WinningTheCurrentFloorClimbsAndAReplayDoesNot) {
  Sundry()->nMaxZhonMoLevel = 5;
  auto* tower = Tower();
  Press(tower->m_enterBtn.get());
  EXPECT_EQ(Delivered("OnStartGame ").size(), 1u);
  EXPECT_EQ(Sundry()->GetCanUseTimeByTowerType(4), 4);
  EXPECT_EQ(Quests()->zhenmotaNum, 1);
  const auto* row6 = &Line(4)->mEctypeInfoList[5].mCsvItem;
  const auto* row2 = &Line(4)->mEctypeInfoList[1].mCsvItem;
  Bus()->DispatchEvent(Events::OnLeadSection, std::make_shared<Args::TowerRowEventArgs>(row2));
  Drain();
  EXPECT_EQ(Sundry()->nMaxZhonMoLevel, 5);
  Bus()->DispatchEvent(Events::OnLeadSection, std::make_shared<Args::TowerRowEventArgs>(row6));
  Drain();
  EXPECT_EQ(Sundry()->nMaxZhonMoLevel, 6);
  EXPECT_TRUE(Line(4)->mEctypeInfoList[5].isPort);
  EXPECT_EQ(tower->current()->mCsvItem.section, 7);
  EXPECT_EQ(tower->column().size(), 8u);
  // With no entries left the tip, and no entry goes below 0.
  Sundry()->SetCanUseTimeByTowerType(4, 0);
  tower->OnExitGame();
  Press(tower->m_enterBtn.get());
  EXPECT_EQ(Tips(), (std::vector<std::string>{"今日次数已用完，明天再来吧"}));
  EXPECT_EQ(Sundry()->GetCanUseTimeByTowerType(4), 0);
}

// ---- the dungeon battle screen ----

class EctypeClockTest : public DungeonTest {
 protected:
  EctypeGameView* Screen(int levelId) {
    const auto* row = Framework::DataConfig::DataManager::Instance()->GetTowerById(levelId);
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->SetCurrentUseData(row);
    Framework::Manager::ShowView(EctypeGameView::Key);
    engine->Step(2);
    auto* view = Find<EctypeGameView>("EctypeGameView");
    Bus()->DispatchEvent(Events::OnGameLoadComplete);
    Drain();
    return view;
  }
  // Seconds of the frame loop, delivering what they dispatch.
  void Seconds(float s) {
    engine->Step(static_cast<int>(s * 60.0f + 0.5f));
    Drain();
  }
  std::string Clock(EctypeGameView* v) { return v->m_leaveTimeTxt->text(); }
};

TEST_F(EctypeClockTest, ATrialEndsFinishedAndATowerFloorIsLost) {
  struct Case {
    int level;
    bool lost;
  };
  for (const Case& c : {Case{30001, false}, Case{40001, true}}) {
    SCOPED_TRACE(c.level);
    delivered.clear();
    auto* v = Screen(c.level);
    EXPECT_EQ(Clock(v), "00:09");
    Seconds(4);
    EXPECT_EQ(Clock(v), "00:05");
    EXPECT_EQ(Tips(), (std::vector<std::string>{"5秒后副本结束"}));
    Seconds(5);
    EXPECT_EQ(Clock(v), "00:01");  // for two seconds
    EXPECT_EQ(CountOf("OnPauseGame"), 0u);
    Seconds(1);
    EXPECT_EQ(Clock(v), "00:00");
    EXPECT_EQ(CountOf("OnPauseGame"), 1u);
    Seconds(2);
    EXPECT_EQ(CountOf("OnLeadSection"), 0u);
    Seconds(1);
    EXPECT_EQ(CountOf("OnLeadSection"), c.lost ? 0u : 1u);
    EXPECT_EQ(Delivered("Lobby_ShowGo {\"Layer\":4,\"UIName\":\"EctypeGameLostView\"").size(), c.lost ? 1u : 0u);
    EXPECT_FALSE(v->ticking());
    Seconds(3);
    EXPECT_EQ(CountOf("OnLeadSection"), c.lost ? 0u : 1u);
    Framework::Manager::CloseView(EctypeGameView::Key);
    Framework::Manager::CloseView(EctypeGameLostView::Key);
    engine->Step(2);
  }
}

TEST_F(EctypeClockTest, TheGuardCountsWavesAndLife) {
  auto* v = Screen(30051);
  EXPECT_EQ(Clock(v), "00:20");
  EXPECT_EQ(v->m_boTxt->text(), "5/5");
  Seconds(19);
  EXPECT_EQ(Clock(v), "00:01");
  EXPECT_EQ(CountOf("OnGenerateNextBatchEnemy"), 0u);
  Seconds(1);
  EXPECT_EQ(Clock(v), "00:00");
  Seconds(3);
  EXPECT_EQ(CountOf("OnGenerateNextBatchEnemy"), 1u);
  Bus()->DispatchEvent(Events::OnEnemyBatchUpdate, std::make_shared<Args::EnemyBatchUpdateEventArgs>(3, 5));
  Drain();
  EXPECT_EQ(v->m_boTxt->text(), "3/5");
  Seconds(1);
  EXPECT_EQ(Clock(v), "00:20");
  Bus()->DispatchEvent(Events::OnEnemyBatchUpdate, std::make_shared<Args::EnemyBatchUpdateEventArgs>(5, 5));
  Drain();
  EXPECT_EQ(v->m_titleTxt->text(), "最后一波");
  EXPECT_EQ(Tips(), (std::vector<std::string>{"第3波怪物来袭", "最后一波怪物来袭"}));
  Bus()->DispatchEvent(Events::OnGuardHpUpdate, std::make_shared<Args::GuardHpUpdateEventArgs>(19));
  Drain();
  EXPECT_EQ(v->m_lifeTxt->text(), "19/20");
  Bus()->DispatchEvent(Events::OnGuardHpUpdate, std::make_shared<Args::GuardHpUpdateEventArgs>(0));
  Drain();
  EXPECT_EQ(v->m_lifeTxt->text(), "0/20");
  EXPECT_FALSE(v->ticking());
  EXPECT_EQ(CountOf("OnPauseGame"), 1u);
}

// Pause and resume within one second: the waiting tick goes on, one step a second. Death stops the
// tick and the rebirth starts a fresh one, whose first step comes at once. Never two ticks.
TEST_F(EctypeClockTest, EveryRestartKeepsOneTick) {
  struct Case {
    const char* name;
    std::function<void(EctypeGameView*)> stop, go;
    int32_t after1, after3;  // the clock 1 s and 3 s after the restart
  };
  const Case cases[] = {
      {"pause dialog", [](EctypeGameView* v) { v->OnClickPause(); }, [](EctypeGameView* v) { v->CancelDelayCall(); }, 6000, 4000},
      {"death", [](EctypeGameView* v) { v->OnLeadDead("2"); }, [](EctypeGameView* v) { v->OnLeadRebirth(); }, 5000, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* v = Screen(30001);
    Seconds(2);
    EXPECT_EQ(Clock(v), "00:07");
    engine->Step(20);
    c.stop(v);
    engine->Step(10);
    c.go(v);
    Drain();
    Seconds(1);
    EXPECT_EQ(v->clock(), c.after1) << "one step a second";
    Seconds(2);
    EXPECT_EQ(v->clock(), c.after3);
    Framework::Manager::CloseView(EctypeGameView::Key);
    Framework::Manager::CloseView(Framework::Manager::ViewKey{"CommonHintView", "main", UIRootLayer::Load});
    engine->Step(2);
  }
}

// A wave update restarts the guard's clock at the interval to the next wave; the trial's and the
// tomb's own time limit runs on through it.
TEST_F(EctypeClockTest, OnlyTheGuardsClockRestartsOnAWave) {
  struct Case {
    int level;
    int32_t after;  // the clock just after the wave update
  };
  for (const Case& c : {Case{30051, 20000}, Case{30001, 6000}, Case{30101, 6000}}) {
    SCOPED_TRACE(c.level);
    auto* v = Screen(c.level);
    Seconds(3);
    Bus()->DispatchEvent(Events::OnEnemyBatchUpdate, std::make_shared<Args::EnemyBatchUpdateEventArgs>(2, 5));
    Drain();
    EXPECT_EQ(v->clock(), c.after);
    Framework::Manager::CloseView(EctypeGameView::Key);
    engine->Step(2);
  }
}

// A tomb's rooms each bring their waves from the first: the title says "最后一波" only while a
// room's last wave is on, and the next room's first wave gives the clock its title back.
TEST_F(EctypeClockTest, TheTombsTitleFollowsEachRoomsWaves) {
  auto* v = Screen(30101);
  EXPECT_EQ(v->m_titleTxt->text(), "剩余时间");
  const std::pair<int, const char*> steps[] = {{1, "剩余时间"}, {2, "最后一波"}, {1, "剩余时间"}, {2, "最后一波"}};
  for (const auto& [batch, title] : steps) {
    Bus()->DispatchEvent(Events::OnEnemyBatchUpdate, std::make_shared<Args::EnemyBatchUpdateEventArgs>(batch, 2));
    Drain();
    EXPECT_EQ(v->m_titleTxt->text(), title) << "batch " << batch;
  }
  Framework::Manager::CloseView(EctypeGameView::Key);
  engine->Step(2);
}

// Each room of the tomb counts its kills from zero: today's and the lifetime kills grow by what
// each room adds, never shrink, and the screen shows the run's kills, not the room's.
TEST_F(EctypeClockTest, KillsAddUpAcrossRoomsWhoseCountStartsAgain) {
  struct Case {
    const char* name;
    std::vector<int> counts;
    int32_t added;
  };
  const Case cases[] = {
      {"one room", {1, 3, 5}, 5},
      {"the next room reports zero first", {3, 5, 0, 2}, 7},
      {"the next room's first count is already past zero", {4, 6, 2}, 8},
  };
  auto* skills = Framework::DataSource::LobbyDS::Instance()->skillData();
  ASSERT_NE(skills, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* v = Screen(30101);
    const int32_t day = skills->maxDayKillNum, all = skills->maxAllKillNum;
    for (int n : c.counts)
      Bus()->DispatchEvent(Events::OnCurrentEnemyDeadCountChanged, std::make_shared<Args::CurrentEnemyDeadCountChangedEventArgs>(n));
    Drain();
    EXPECT_EQ(skills->maxDayKillNum - day, c.added);
    EXPECT_EQ(skills->maxAllKillNum - all, c.added);
    EXPECT_EQ(v->m_killTxt->text(), std::to_string(c.added));
    Framework::Manager::CloseView(EctypeGameView::Key);
    engine->Step(2);
  }
}

// The clock running out in a tomb room ends the run once, with the floor picked: that floor is the
// one recorded, not the room the clock stopped in.
TEST_F(EctypeClockTest, TheTombsClockEndsTheRunWithThePickedFloor) {
  auto* picker = Picker(5);
  picker->EndDragItem(1);
  auto* floor = picker->selected();
  ASSERT_NE(floor, nullptr);
  ASSERT_EQ(floor->towerId, 30102);
  floor->isPort = false;
  auto& run = Game::Scripts::Game::Manager::TombRun::Of(*engine);
  run.SelectFloor(30102);
  const auto* first = Framework::DataConfig::DataManager::Instance()->GetTowerById(30101);
  run.Begin(*first);
  ASSERT_NE(run.LastRoom(), nullptr);
  ASSERT_EQ(run.LastRoom()->towerId, 30102);
  delivered.clear();
  auto* v = Screen(30101);
  Seconds(13);
  EXPECT_EQ(CountOf("OnLeadSection"), 1u);
  EXPECT_TRUE(run.Ended());
  EXPECT_TRUE(floor->isPort);
  EXPECT_FALSE(v->ticking());
  EXPECT_FALSE(run.End()) << "the last room cleared afterwards ends nothing more";
  Seconds(3);
  EXPECT_EQ(CountOf("OnLeadSection"), 1u);
  run.Clear();
}

TEST_F(EctypeClockTest, LeavingThroughThePauseCreditsBothCurrenciesPickedUp) {
  auto* v = Screen(30001);
  // Cultivation 300 twice, jade 40, and a pack without an amount (worthless).
  for (int id : {5001, 5001, 5002, 5003}) Bus()->DispatchEvent(Events::OnPickupEnemyJackReward, std::make_shared<Args::PickupJackRewardEventArgs>(id));
  Drain();
  EXPECT_EQ(v->m_magicTxt->text(), "600");
  v->OnClickPause();
  Drain();
  v->ConfirmEctypeDelayCall();
  v->ConfirmEctypeDelayCall();
  Drain();
  EXPECT_EQ(Player()->coinMagic, 600);
  EXPECT_EQ(Player()->coinJade, 40);
  EXPECT_EQ(CountOf("OnExitGame"), 1u);
  EXPECT_EQ(CountOf("Main_ShowTopAndBottom"), 1u);
}

// ---- the results ----

TEST_F(EctypeClockTest, TheLossScreenGrowsWithItsCellsAndReturnsOnce) {
  struct Case {
    int swords;  // picked-up swords besides the floor's two rewards
    float bg, items;
    bool scrolls;
  };
  // The guard floor's rewards make two cells (cultivation and the reward sword).
  for (const Case& c : {Case{3, 1200, 190, false}, Case{4, 1364, 354, false}, Case{13, 1528, 518, false},
                        Case{14, 1594, 584, true}}) {
    SCOPED_TRACE(c.swords);
    Bus()->DispatchEvent(Events::OnStartGame, std::make_shared<Args::StartGameEventArgs>(Game::Scripts::Define::EnterGameMode::Normal, 30051));
    for (int i = 0; i < c.swords; ++i)
      Bus()->DispatchEvent(Events::OnPickupEnemyJackReward, std::make_shared<Args::PickupJackRewardEventArgs>(2001));
    Drain();
    auto* v = Screen(30051);
    Bus()->DispatchEvent(Events::OnGuardFailure, std::make_shared<Args::GuardFailureEventArgs>(nullptr));
    Drain();
    engine->Step(3);
    auto* lost = Find<EctypeGameLostView>("EctypeGameLostView");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->cells(), 2 + c.swords);
    EXPECT_FLOAT_EQ(lost->m_bgContainer->rectTransform()->sizeDelta().y, c.bg);
    EXPECT_FLOAT_EQ(lost->m_itemContainer->rectTransform()->sizeDelta().y, c.items);
    EXPECT_EQ(lost->scrolls(), c.scrolls);
    const int magic = Player()->coinMagic;
    delivered.clear();
    Press(lost->m_returnBtn.get());
    Press(lost->m_returnBtn.get());
    EXPECT_EQ(Player()->coinMagic, magic + 250);
    EXPECT_EQ(CountOf("OnExitGame"), 1u);
    EXPECT_EQ(CountOf("Jianghu_CloseEctypeGame"), 1u);
    (void)v;
    Framework::Manager::CloseView(EctypeGameView::Key);
    engine->Step(3);
  }
}

class SweepTest : public DungeonTest {
 protected:
  void SetUp() override {
    DungeonTest::SetUp();
    auto* ads = Framework::Manager::AdvertisementManager::Instance();
    ads->SetServiceOptions("outcome=playfail,ready=1,play=0.2");
    ads->Init("app", "key");
  }
  EctypeSaoDangView* Sweep(int magic, std::vector<int> items) {
    Game::Scripts::Entity::EctypeTowerInfoEntity floor;
    floor.towerId = 30001;
    floor.awardMagic = magic;
    for (int id : items) floor.mCsvItemList.push_back(*Item(id));
    ItemManager::Instance()->mTowerInfoEntity = floor;
    Framework::Manager::ShowView(EctypeSaoDangView::Key);
    engine->Step(3);
    return Find<EctypeSaoDangView>("EctypeSaoDangView");
  }
  int Shown(const engine::Ref<GameObject>& parent) {
    int n = 0;
    for (size_t i = 0; i < parent->childCount(); ++i) n += parent->GetChild(i)->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(SweepTest, ThePlainTakeCreditsTheAwardOnce) {
  auto* v = Sweep(700, {});
  EXPECT_TRUE(v->m_bgGo->activeSelf());
  EXPECT_FALSE(v->m_gameGo->activeSelf());
  ASSERT_EQ(Shown(v->m_poolTransform), 1);
  Press(v->m_getBtn.get());
  Press(v->m_getBtn.get());
  EXPECT_EQ(Player()->coinMagic, 700);
  Framework::Manager::CloseView(EctypeSaoDangView::Key);
  engine->Step(3);
  // Another floor's sweep shows only its own cells.
  v = Sweep(0, {2001, 2003});
  EXPECT_TRUE(v->m_gameGo->activeSelf());
  EXPECT_EQ(Shown(v->m_gamePoolTf), 2);
}

TEST_F(SweepTest, TheDoubledTakeHonoursOnlyItsOwnVideo) {
  auto* v = Sweep(700, {});
  // An outcome with no request of this screen pending changes nothing.
  Bus()->DispatchEvent(Events::OnAdvertisementRewardLoadFail,
                       std::make_shared<Framework::Manager::AdvertisementRewardLoadFailEventArgs>(v->video().purposeTag(), "0", "stale"));
  Drain();
  EXPECT_EQ(Delivered("Lobby_ShowGo {\"Layer\":4,\"UIName\":\"GongXiHuodeView\"").size(), 0u);
  const int watched = Quests()->mWatchPlayNum;
  Press(v->m_doubleBtn.get());
  for (int i = 0; i < 60; ++i) {
    engine->Step(1);
    Drain();
  }
  // A failed play grants the doubled award: the reward pop-up credits it; the plain take is gone.
  EXPECT_EQ(Delivered("Lobby_ShowGo {\"Layer\":4,\"UIName\":\"GongXiHuodeView\"").size(), 1u);
  EXPECT_EQ(Quests()->mWatchPlayNum, watched + 1);
  Press(v->m_getBtn.get());
  EXPECT_EQ(Player()->coinMagic, 0);
  auto* tips = Framework::Manager::TipsManager::Instance();
  ASSERT_NE(tips->skillEarnings(), nullptr);
  EXPECT_TRUE(tips->skillEarnings()->isEctypeSaoDang);
  EXPECT_EQ(tips->skillEarnings()->magicNum, 700);
}

}  // namespace
